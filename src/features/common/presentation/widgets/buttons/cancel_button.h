#pragma once

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QColor>

namespace zorv {

struct CancelButtonParams {
    AppScaleTransition::Action onTap = {};
    QColor colour = AppColors::greyBlue;
    double radius = 6;
    QColor barColour = AppColors::white;
    double barLength = 12;
};

// A small close button: a 20 × 20 box holding a × of two bars 1.5 thick.
class CancelButton : public AppTap {
    Q_OBJECT
public:
    static constexpr int kSide = 20;

    explicit CancelButton(CancelButtonParams params = {}, QWidget* parent = nullptr);
    const CancelButtonParams& params() const { return params_; }

private:
    CancelButtonParams params_;
};

} // namespace zorv
