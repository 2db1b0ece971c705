#pragma once

// Small pieces the two halves of the payment screen share.

#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QString>

namespace zorv::payment_ui {

inline constexpr QRgb kPanelBorder = 0xFFE0E3E6u;
inline constexpr QRgb kLightGrey = 0xFFF1F2F4u;
inline constexpr QRgb kSelectedRow = 0xFFEEF0F2u;
inline constexpr QRgb kDarkGrey = 0xFF636C79u;
inline constexpr QRgb kRed = 0xFFEB4143u;

// A framed panel of one half.
AppContainer* panel(QWidget* child);
// A tappable element that people and the accessibility layer know by its text.
AppTap* namedTap(QWidget* child, const QString& name, AppScaleTransition::Action onTap);

} // namespace zorv::payment_ui
