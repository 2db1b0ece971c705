/*
 * Lays the no and yes buttons side by side in a row without margins, kGap apart, no first. Each
 * button's horizontal size hint is ignored and both get stretch 1, so the row splits its width
 * evenly.
 */
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"

#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"

#include <QHBoxLayout>

namespace zorv {

YesNoButtons::YesNoButtons(
    Action onYes, Action onNo, const QString& noLabel, const QString& yesLabel, QWidget* parent)
    : QWidget(parent)
    , no_(new AppSecondaryButton(std::move(onNo), noLabel))
    , yes_(new AppButton({.onTap = std::move(onYes), .label = yesLabel}))
{
    // The pair takes the width it is given and keeps a fixed height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    // Equal shares whatever the labels' lengths.
    for (QWidget* button : {static_cast<QWidget*>(no_), static_cast<QWidget*>(yes_)}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        button->setSizePolicy(policy);
        layout->addWidget(button, 1);
    }
}

} // namespace zorv
