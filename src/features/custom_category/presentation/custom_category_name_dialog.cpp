/*
 * Builds the catalogue name dialog: a styled line edit, filled in and fully selected when a name
 * is given, above a confirm button, both placed in the dialog background's column. Enter and the
 * button both go through answer(), whose answered_ flag lets the callback run at most once. The
 * placeholder and the button label are set again on every language change.
 */
#include "features/custom_category/presentation/custom_category_name_dialog.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/focus_after_showing.h"
#include "l10n/texts/common.h"
#include "l10n/texts/custom_category.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The dialog frame is 460 wide and its children stretch across it; the background's own autofocus
// is off because focusAfterShowing below gives the focus to the field.
AppDialogBgParams customCategoryNameDialogFrame()
{
    AppDialogBgParams p;
    p.width = 460;
    p.padding = QMargins(28, 32, 28, 28);
    p.crossAlignment = CrossAlignment::stretch;
    p.autofocus = false; // the field takes the focus
    return p;
}

} // namespace

CustomCategoryNameDialog::CustomCategoryNameDialog(
    Answer onAnswer, std::optional<QString> name, QWidget* parent)
    : AppDialogBgWidget({}, customCategoryNameDialogFrame(), parent)
    , onAnswer_(std::move(onAnswer))
{
    setObjectName(QStringLiteral("CustomCategoryNameDialog"));
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("customCategoryName"));

    field_->setMinimumHeight(48);
    field_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 12px; "
                       "font-size: 16px; } QLineEdit:focus { border-color: %2; }")
            .arg(AppColors::css(AppColors::inputBorder), AppColors::css(AppColors::primary)));
    // Given a name (a rename), all of it is selected, so the first key typed replaces it.
    if (name) {
        field_->setText(*name);
        field_->selectAll();
    }
    // The lambdas hold a QPointer, so an Enter or a tap that arrives after the dialog is gone does
    // nothing.
    QPointer<CustomCategoryNameDialog> self(this);
    connect(field_, &QLineEdit::returnPressed, this, [self] {
        // Emptiness is tested on the untrimmed text, so "  " passes here and answers with its
        // blanks.
        if (self && !self->field_->text().isEmpty()) {
            self->answer(self->field_->text());
        }
    });
    button_ = new AppButton({.onTap =
                                 [self] {
                                     if (self) {
                                         self->answer(self->field_->text().trimmed());
                                     }
                                 },
        .label = localized(texts::kConfirm)});
    button_->setObjectName(QStringLiteral("customCategoryNameConfirm"));
    // followLanguage reruns this on each language change; the label was already set once at
    // construction.
    followLanguage(this, [this] {
        field_->setPlaceholderText(localized(texts::kEnterNameHint));
        button_->setLabel(localized(texts::kConfirm));
    });
    column()->addWidget(field_);
    column()->addWidget(new VSizedBox(24));
    column()->addWidget(button_);
    // The field takes the focus only once the dialog is shown, since focusing a hidden widget
    // would not hold.
    focusAfterShowing(field_);
}

void CustomCategoryNameDialog::answer(const QString& text)
{
    if (answered_) {
        return;
    }
    // The flag is set before the call, so an answer() made again from inside the receiver returns
    // at once.
    answered_ = true;
    // Calling a copy keeps the function alive even when closing destroys this dialog, and
    // onAnswer_ with it, during the call.
    const auto reply = onAnswer_; // it closes the dialog
    if (reply) {
        reply(text);
    }
}

} // namespace zorv
