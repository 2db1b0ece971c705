#pragma once

#include "features/common/presentation/widgets/app_custom_tooltip.h"

#include <QString>

namespace zorv {

// NameTooltip: the text in a dark rounded tooltip on hover, hidden 50 ms after the pointer
// leaves; over a name drawn on one line and cut, it shows the whole name.
AppCustomTooltip::Params nameTooltipParams(const QString& text);

} // namespace zorv
