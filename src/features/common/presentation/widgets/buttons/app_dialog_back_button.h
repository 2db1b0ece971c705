#pragma once

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QColor>
#include <QWidget>

namespace zorv {

struct AppDialogBackButtonParams {
    AppScaleTransition::Action onTap = {}; // none: the button leaves taps to its surroundings
    double size = 36;
    QColor background = AppColors::subtleFill;
    QColor arrow = AppColors::black;
};

// A circle of the size in the background colour with a back arrow centred.
// With a tap action it gives the press feedback; without one it ignores the
// mouse, so a surrounding element reacts instead.
class AppDialogBackButton : public QWidget {
    Q_OBJECT
public:
    explicit AppDialogBackButton(AppDialogBackButtonParams params, QWidget* parent = nullptr);

    void setDiameter(double size);
    double diameter() const { return params_.size; }
    const AppDialogBackButtonParams& params() const { return params_; }
    // The press feedback wrapper, null without a tap action.
    AppTap* tap() const { return tap_; }

private:
    AppDialogBackButtonParams params_;
    QWidget* circle_;
    AppTap* tap_ = nullptr;
};

} // namespace zorv
