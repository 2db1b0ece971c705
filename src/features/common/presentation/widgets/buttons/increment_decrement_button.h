#pragma once

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

namespace zorv {

// The plus or minus button of a quantity field: a 45 × 45 tap area centred on a 16 × 16 sign,
// a horizontal bar for minus, that bar crossed by an upright one for plus.
class IncrementDecrementButton : public AppTap {
    Q_OBJECT
public:
    static constexpr int kSide = 45;
    static constexpr int kSign = 16;

    IncrementDecrementButton(Action onTap, bool plus, QWidget* parent = nullptr);
    bool isPlus() const { return plus_; }

private:
    bool plus_;
};

} // namespace zorv
