#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/info_dialog/standard_dialog.h"
#include "l10n/app_localizations.h"

namespace zorv {

YesNoDialog::YesNoDialog(const QString& message, Action onConfirm, QWidget* parent)
    : AppDialogBgWidget(
          standard_dialog::children(
              message,
              new YesNoButtons(onConfirm, [] { AppNavigation::pop(); },
                               AppLocalizations::text(QStringLiteral("Orqaga"),
                                                      QStringLiteral("Назад")),
                               AppLocalizations::text(QStringLiteral("O'chirish"),
                                                      QStringLiteral("Удалить")))),
          standard_dialog::params(onConfirm), parent)
{
    buttons_ = findChild<YesNoButtons*>();
}

} // namespace zorv
