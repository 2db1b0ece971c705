#pragma once

#include <QString>
#include <QWidget>

namespace zorv {

class AppBlackText;
class CancelButton;

// A dialog's title row: the title (bold, size 30) taking the free width and, on the right, the
// small cross that closes the dialog holding this row without a result.
class AppDialogTop : public QWidget {
    Q_OBJECT
public:
    explicit AppDialogTop(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    AppBlackText* title() const { return title_; }
    CancelButton* closeButton() const { return close_; }

private:
    AppBlackText* title_;
    CancelButton* close_;
};

} // namespace zorv
