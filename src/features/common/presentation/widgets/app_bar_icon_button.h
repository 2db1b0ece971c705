#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QString>

namespace zorv {

// The square button of the app bars (sell, payment and report screens): a 48 × 48 light-grey
// square with rounded corners around its icon, running its action on a tap. The accessible
// name says what the icon stands for, since the button shows no text.
class AppBarIconButton : public AppTap {
    Q_OBJECT
public:
    static constexpr int kSide = 48;

    AppBarIconButton(const QString& iconPath, Action onTap, const QString& accessibleName = {},
        QWidget* parent = nullptr);

    const QString& iconPath() const { return iconPath_; }

private:
    QString iconPath_;
};

} // namespace zorv
