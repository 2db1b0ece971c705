#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QString>

#include <functional>

namespace zorv {

class YesNoButtons;

// A confirmation under the information circle: "Orqaga" / "Назад" closes it
// with no result, "O'chirish" / "Удалить" runs the confirm action, which closes
// the dialog when it wants it closed. Only a press of that button confirms: no key
// does, and the button never holds the keyboard focus. Escape goes back.
class YesNoDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    YesNoDialog(const QString& message, Action onConfirm, QWidget* parent = nullptr);
    YesNoButtons* buttons() const { return buttons_; }

private:
    YesNoButtons* buttons_ = nullptr;
};

} // namespace zorv
