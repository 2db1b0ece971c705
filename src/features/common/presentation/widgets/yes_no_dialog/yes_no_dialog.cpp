#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/standard_dialog.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "l10n/texts/common.h"

namespace zorv {

YesNoDialog::YesNoDialog(const QString& message, Action onConfirm, QWidget* parent)
    : AppDialogBgWidget(standard_dialog::children(message,
                            new YesNoButtons(
                                onConfirm, [] { AppNavigation::pop(); }, localized(texts::kBack),
                                localized(texts::kDelete))),
        // No key confirms: the confirm button deletes, and an Enter from the keyboard or
        // from a barcode scanner is no answer to that.
        standard_dialog::params(), parent)
{
    buttons_ = findChild<YesNoButtons*>();
    inLanguageLabel(buttons_->noButton(), texts::kBack);
    inLanguageLabel(buttons_->yesButton(), texts::kDelete);
}

} // namespace zorv
