#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

class QLineEdit;

namespace zorv {

class AppButton;

// The order comment: a field prefilled with the current comment and "Saqlash". Enter in the
// field or the button closes the dialog with the field's text (a QString); the barrier or
// Escape closes it with nothing.
class CommentDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit CommentDialog(const QString& comment, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    AppButton* saveButton() const { return save_; }

private:
    void save();

    QLineEdit* field_;
    AppButton* save_;
};

} // namespace zorv
