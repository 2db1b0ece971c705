/*
 * Edits the sale comment in a dialog with one line edit, prefilled with the current comment, and a
 * save button. Enter in the field or a tap on the button pops the route with the field's text as
 * its result.
 */
#include "features/payment/presentation/widgets/comment_dialog.h"

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/masked_input.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv {

CommentDialog::CommentDialog(const QString& comment, QWidget* parent)
    : AppDialogBgWidget({},
        {.padding = QMargins(hPx(24), vPx(24), hPx(24), vPx(24)),
            .width = getH(520),
            .autofocus = false,
            .crossAlignment = CrossAlignment::stretch},
        parent)
{
    setObjectName(QStringLiteral("CommentDialog"));
    field_ = new QLineEdit(comment);
    field_->setObjectName(QStringLiteral("comment"));
    field_->setFont(AppTheme::current().bodyLarge.font());
    // autofocus is off in the options, so the field itself takes focus when the dialog first
    // appears.
    focusWhenFirstShown(field_);
    connect(field_, &QLineEdit::returnPressed, this, &CommentDialog::save);
    column()->addWidget(field_);
    column()->addSpacing(vPx(16));
    save_ = new AppButton({.onTap = [this] { save(); }, .label = localized(texts::kSave)});
    save_->setObjectName(QStringLiteral("save comment"));
    column()->addWidget(save_);
    // Reapplies the placeholder, the field's accessible name and the button label on every
    // language change, so an open dialog follows the language.
    followLanguage(this, [this] {
        const QString hint = localized(texts::kComment);
        field_->setPlaceholderText(hint);
        field_->setAccessibleName(hint);
        save_->setLabel(localized(texts::kSave));
    });
}

void CommentDialog::save()
{
    // The text goes back untrimmed; the bloc trims it when it handles PaymentAddCommentEvent.
    AppNavigation::popRoute(this, RouteResult(field_->text()));
}

} // namespace zorv
