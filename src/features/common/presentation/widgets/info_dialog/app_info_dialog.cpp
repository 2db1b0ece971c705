/*
 * Builds an info dialog from the message and an Ok button. Both the button and the dialog's params
 * run onOk, or pop the navigation when none is given.
 */
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/standard_dialog.h"

namespace zorv {

namespace {

AppInfoDialog::Action orPop(AppInfoDialog::Action onOk)
{
    // An empty action falls back to popping, so Ok always closes something.
    if (onOk) {
        return onOk;
    }
    return [] { AppNavigation::pop(); };
}

} // namespace

AppInfoDialog::AppInfoDialog(const QString& message, Action onOk, QWidget* parent)
    : AppDialogBgWidget(standard_dialog::children(message,
                            new AppButton({.onTap = orPop(onOk), .label = QStringLiteral("Ok")})),
        standard_dialog::params(orPop(onOk)), parent)
{
    // The button is found again by type among the base class's descendants.
    ok_ = findChild<AppButton*>();
}

} // namespace zorv
