#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace zorv {

class AppButton;

// The name of a local catalogue: a field that takes the focus at once and "Tasdiqlash" /
// "Подтверждать". The button answers with the text trimmed (possibly empty); Enter answers
// with the text as typed when it is not empty. The receiver of the answer closes the dialog;
// the dialog answers once, so a double press cannot add two catalogues.
class CustomCategoryNameDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    using Answer = std::function<void(const QString&)>;

    explicit CustomCategoryNameDialog(
        Answer onAnswer, std::optional<QString> name = std::nullopt, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    AppButton* button() const { return button_; }

private:
    void answer(const QString& text);

    Answer onAnswer_;
    QLineEdit* field_ = nullptr;
    AppButton* button_ = nullptr;
    bool answered_ = false;
};

} // namespace zorv
