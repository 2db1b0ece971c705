/*
 * Design-scaled empty spacers: fixed gaps one way only, and flexible fillers sharing leftover
 * room.
 */
#include "features/common/presentation/widgets/app_sized_box.h"

#include "features/common/presentation/widgets/design_units.h"

namespace zorv {

HSizedBox::HSizedBox(int n, QWidget* parent)
    : QWidget(parent)
    , n_(n)
{
    // Fixed width; vertically Minimum with a zero hint, so it asks for no height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize HSizedBox::sizeHint() const
{
    // n is in design units; hPx turns it into pixels at the current scale.
    return {hPx(n_), 0};
}

VSizedBox::VSizedBox(int n, QWidget* parent)
    : QWidget(parent)
    , n_(n)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSize VSizedBox::sizeHint() const
{
    return {0, vPx(n_)};
}

AppFlex::AppFlex(int flex, QWidget* parent)
    : QWidget(parent)
{
    // Expanding both ways with equal stretch, so flexes of 1 and 2 in one row take the free room 1
    // : 2.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(flex);
    policy.setVerticalStretch(flex);
    setSizePolicy(policy);
}

} // namespace zorv
