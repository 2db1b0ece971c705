#pragma once

// What the information and yes/no dialogs share: the frame's spacing and the
// information circle over the message.

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QString>

#include <functional>
#include <vector>

namespace zorv::standard_dialog {

// The information circle, a gap, the message (centred, bold 24, wrapping) and
// a gap, followed by the answer row.
std::vector<QWidget*> children(const QString& message, QWidget* answers);

// The default width, inner spacing 32 left and right and 48 at top and bottom;
// Enter and keypad Enter run the given action, when one is given.
AppDialogBgParams params(std::function<void()> onEnter = {});

} // namespace zorv::standard_dialog
