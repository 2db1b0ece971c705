#pragma once

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QMargins>

namespace zorv {

// The default outer spacing of the black pill: 50 on the left and at the top.
inline const QMargins kBlackButtonMargin {50, 50, 0, 0};

// A black pill H(124) × V(56) (AppColors::blackButton, corner radius 28) holding a row,
// with 16 inside on the left and right, placed inside its outer spacing.
class AppBlackButton : public AppTap {
    Q_OBJECT
public:
    static inline const QRgb kColour = AppColors::blackButton.rgba();

    // Takes ownership of the content.
    AppBlackButton(Action onTap, QWidget* content, QMargins margin = kBlackButtonMargin,
        QWidget* parent = nullptr);
    QWidget* pill() const { return pill_; }

private:
    QWidget* pill_;
};

// The back button of the sign-in and access screens: a black pill with a
// white back arrow and "Orqaga" (Uzbek) or "Назад" (Russian). When not visible
// it takes no room at all.
class AppBackButton : public QWidget {
    Q_OBJECT
public:
    AppBackButton(AppScaleTransition::Action onTap, bool visible,
        QMargins margin = kBlackButtonMargin, QWidget* parent = nullptr);

    // The pill, null while the button is not visible.
    AppBlackButton* button() const { return button_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    AppBlackButton* button_ = nullptr;
};

} // namespace zorv
