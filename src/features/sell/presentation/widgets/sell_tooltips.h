#pragma once

#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/name_tooltip.h"

#include <QString>

namespace zorv {

// WarningTooltip: a dark tooltip with the yellow cart icon ("assets/icons/yellow_cart.svg") and
// the text in white, shown at once on hover and hidden 300 ms after the pointer leaves.
AppCustomTooltip::Params warningTooltipParams(const QString& text);

} // namespace zorv
