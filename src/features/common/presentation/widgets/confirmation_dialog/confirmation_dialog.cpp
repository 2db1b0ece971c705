/*
 * Builds a confirmation dialog on the dialog background: an icon, the title, and a row of cancel
 * and confirm buttons of equal width. Both buttons go through answer, which lets only the first
 * tap run, so a double tap or a tap on each button cannot act twice. Cancel runs onCancel, or pops
 * the top page when none is given. Confirm runs onConfirm.
 */
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"

#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSvgWidget>

namespace zorv {

namespace {

AppDialogBgParams confirmationDialogFrame()
{
    AppDialogBgParams p;
    // QMargins takes left, top, right and bottom, so the padding is 32 at the sides and bottom and
    // 40 at the top.
    p.padding = QMargins(32, 40, 32, 32);
    return p;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(ConfirmationDialogParams params, QWidget* parent)
    : AppDialogBgWidget({}, confirmationDialogFrame(), parent)
    , params_(std::move(params))
{
    auto* icon = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/file_missing.svg"));
    icon->setFixedSize(64, 64);
    auto* title = new AppBlackText(
        params_.title, {.alignment = Qt::AlignHCenter, .weight = 700, .size = 24});
    title->setObjectName(QStringLiteral("confirmationTitle"));

    // The button actions may run after the dialog is gone, so they check this guarded pointer
    // first.
    QPointer<ConfirmationDialog> self(this);
    cancel_
        = new AppButton({.onTap =
                             [self] {
                                 if (self) {
                                     // The fallback pop is wrapped in a std::function so both
                                     // branches of the conditional have the same type.
                                     self->answer(self->params_.onCancel
                                             ? self->params_.onCancel
                                             : std::function<void()>([] { AppNavigation::pop(); }));
                                 }
                             },
            .label = localized(texts::kCancel),
            .colour = AppColors::cancelButton,
            .labelColour = AppColors::dark});
    cancel_->setObjectName(QStringLiteral("confirmationCancel"));
    confirm_ = new AppButton({.onTap =
                                  [self] {
                                      if (self) {
                                          self->answer(self->params_.onConfirm);
                                      }
                                  },
        .label = params_.confirmLabel.value_or(localized(texts::kConfirm)),
        .colour = QColor(kConfirmColour)});
    confirm_->setObjectName(QStringLiteral("confirmationConfirm"));

    auto* buttons = new QWidget;
    buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    // Ignoring the buttons' size hints and giving both stretch 1 splits the row evenly, 24 apart,
    // whatever the lengths of the labels.
    for (QWidget* button : {static_cast<QWidget*>(cancel_), static_cast<QWidget*>(confirm_)}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        button->setSizePolicy(policy);
        row->addWidget(button, 1);
    }

    column()->addWidget(icon, 0, Qt::AlignHCenter);
    column()->addWidget(new VSizedBox(24));
    column()->addWidget(title);
    column()->addWidget(new VSizedBox(32));
    column()->addWidget(buttons);
}

void ConfirmationDialog::answer(const std::function<void()>& action)
{
    // Once answered, further taps are ignored, even if the first action left the dialog open.
    if (answered_) {
        return;
    }
    answered_ = true;
    const auto run = action; // it may close the dialog and destroy this object
    // An empty action, such as an unset onConfirm, only marks the dialog answered.
    if (run) {
        run();
    }
}

} // namespace zorv
