#pragma once

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorv {

class AppButton;

struct ConfirmationDialogParams {
    std::function<void()> onConfirm; // required
    std::function<void()> onCancel = {}; // none: cancel closes the dialog without a result
    QString title = {};
    std::optional<QString> confirmLabel = {}; // none: "Tasdiqlash" / "Подтверждать"
};

// Confirm or cancel: the missing-file mark, the title in bold and two buttons of equal width,
// "Bekor qilish" / "Отмена" (light grey) and the confirm label (red). The dialog never closes
// itself on confirm: the confirm action decides what follows. It answers once: after either
// button has run, further presses do nothing, so a double press cannot run an action twice.
class ConfirmationDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    static inline const QRgb kConfirmColour = AppColors::danger.rgba();

    explicit ConfirmationDialog(ConfirmationDialogParams params, QWidget* parent = nullptr);

    AppButton* cancelButton() const { return cancel_; }
    AppButton* confirmButton() const { return confirm_; }
    bool hasAnswered() const { return answered_; }

private:
    void answer(const std::function<void()>& action);

    ConfirmationDialogParams params_;
    AppButton* cancel_ = nullptr;
    AppButton* confirm_ = nullptr;
    bool answered_ = false;
};

} // namespace zorv
