#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace zorv {

class AppButton;

// The search row of the search dialogs: a field taking four shares of the
// width, which takes the focus when first shown, then a search button taking
// one. Each change of the text runs the change action; the button runs the
// search action (Enter in the field runs nothing of its own).
class SearchFieldOfSearchDialog : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString&)> onChanged;
        std::function<void()> onSearch;
    };

    explicit SearchFieldOfSearchDialog(Params params, QWidget* parent = nullptr);

    // The field's text and focus belong to the caller.
    QLineEdit* field() const { return field_; }
    AppButton* button() const { return button_; }

private:
    QLineEdit* field_;
    AppButton* button_;
};

} // namespace zorv
