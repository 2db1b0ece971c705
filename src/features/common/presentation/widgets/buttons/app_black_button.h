#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QMargins>

namespace zorv {

// The default outer spacing of the black pill: 50 on the left and at the top.
inline const QMargins kBlackButtonMargin{50, 50, 0, 0};

// A black pill H(124) × V(56) (0xFF0D1017, corner radius 28) holding a row,
// with 16 inside on the left and right, placed inside its outer spacing.
class AppBlackButton : public AppTap {
    Q_OBJECT
public:
    static constexpr QRgb kColour = 0xFF0D1017u;

    // Takes ownership of the content.
    AppBlackButton(Action onTap, QWidget* content, QMargins margin = kBlackButtonMargin,
                   QWidget* parent = nullptr);
    QWidget* pill() const { return pill_; }

private:
    QWidget* pill_;
};

} // namespace zorv
