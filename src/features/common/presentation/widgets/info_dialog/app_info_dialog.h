#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QString>

#include <functional>

namespace zorv {

class AppButton;

// A message with an "Ok" button under the information circle. Enter answers
// it as "Ok" does, Escape closes it with no result. Without an OK action, "Ok"
// closes the dialog with no result; with one it runs only that action.
class AppInfoDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit AppInfoDialog(const QString& message, Action onOk = {}, QWidget* parent = nullptr);
    AppButton* okButton() const { return ok_; }

private:
    AppButton* ok_ = nullptr;
};

} // namespace zorv
