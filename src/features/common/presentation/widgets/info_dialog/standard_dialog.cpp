/*
 * Builds what the information and yes/no dialogs share: the column of widgets above the answers,
 * and the frame's parameters, with Enter bound only when an action is given.
 */
#include "features/common/presentation/widgets/info_dialog/standard_dialog.h"

#include "features/common/presentation/widgets/app_info_circle.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

namespace zorv::standard_dialog {

std::vector<QWidget*> children(const QString& message, QWidget* answers)
{
    return {new AppInfoCircle, new VSizedBox(35),
        new AppBlackText(message, {.alignment = Qt::AlignHCenter, .weight = 700, .size = 24}),
        new VSizedBox(35), answers};
}

AppDialogBgParams params(std::function<void()> onEnter)
{
    AppDialogBgParams p;
    p.padding = QMargins(32, 48, 32, 48);
    // With no action, no Enter shortcut or handler is set up at all.
    if (!onEnter) {
        return p;
    }
    // Binding the keypad's Enter as well makes both Enter keys raise IntentEnter.
    p.shortcuts.bindEnter(/*keypad=*/true);
    p.actions.on<IntentEnter>([onEnter = std::move(onEnter)](const IntentEnter&) {
        const auto action = onEnter; // it may close the dialog
        if (action) {
            action();
        }
    });
    return p;
}

} // namespace zorv::standard_dialog
