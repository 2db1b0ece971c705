#pragma once

#include <QLineEdit>

#include <functional>

class QLabel;

namespace zorv {

// The amount field in whole currency units, its digits grouped by the shared
// amount formatter, with the hint "Kiriting" and "UZS" at its end. Always
// enabled; it takes the focus when first shown, unless told not to. Hint and "UZS" are black
// while the field holds text (or, when the caller follows the field's focus,
// while it has the focus), grey otherwise.
class AppSummaTextField : public QLineEdit {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString&)> onChanged = {};
        // Whether the caller follows the field's focus; without it the
        // colours go by the text alone.
        bool focusNode = false;
        // Off for a field below another that takes the focus on opening.
        bool autofocus = true;
        // For a form that refuses what is no whole amount, with its reason: a text holding
        // anything but digits and blanks stays as typed instead of losing those characters.
        bool keepsWhatIsNoAmount = false;
    };

    explicit AppSummaTextField(Params params, QWidget* parent = nullptr);
    explicit AppSummaTextField(QWidget* parent = nullptr)
        : AppSummaTextField(Params {}, parent)
    { }

    QLabel* suffixLabel() const { return suffix_; }
    QColor hintColour() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateColours();

    Params params_;
    QLabel* suffix_;
};

} // namespace zorv
