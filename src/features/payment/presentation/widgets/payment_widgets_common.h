#pragma once

// Small pieces the two halves of the payment screen share.

#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QString>

namespace zorv::payment_ui {

// A framed panel of one half.
AppContainer* panel(QWidget* child);
// A tappable element that people and the accessibility layer know by its text.
AppTap* namedTap(QWidget* child, const QString& name, AppScaleTransition::Action onTap);

} // namespace zorv::payment_ui
