#pragma once

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

class QPlainTextEdit;
class QTextDocument;

namespace zorv {

class AppButton;

// The feedback dialog's content: a multi-line field growing to 9 lines, and
// "Jo'natish" / "Отправить", which closes the dialog. The typed text is
// neither sent nor kept by the dialog. The field edits the given document,
// which the caller creates and keeps; the dialog does not delete it.
class FeedBackDialogWidget : public AppDialogBgWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 9;

    explicit FeedBackDialogWidget(QTextDocument* controller, QWidget* parent = nullptr);

    QPlainTextEdit* field() const { return field_; }
    AppButton* sendButton() const { return send_; }

private:
    QPlainTextEdit* field_ = nullptr;
    AppButton* send_ = nullptr;
};

} // namespace zorv
