#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

class QLabel;

namespace zorv {

// The phone-number field: "+998" in front, then the nine digits typed into
// "(##) ###-##-##". The field's text never holds the "+998". It takes the
// focus when first shown; Enter runs the submit action.
class AppPhoneTextField : public QLineEdit {
    Q_OBJECT
public:
    using TextAction = std::function<void(const QString&)>;

    struct Params {
        std::optional<bool> enabled = {}; // none: enabled
        TextAction onChanged = {};
        TextAction onSubmitted = {};
    };

    explicit AppPhoneTextField(Params params, QWidget* parent = nullptr);
    explicit AppPhoneTextField(QWidget* parent = nullptr)
        : AppPhoneTextField(Params {}, parent)
    { }

    // Enables or disables the field in place; a disabled field draws its prefix grey.
    void setFieldEnabled(bool enabled);
    // The "+998" in front of the text.
    QLabel* prefixLabel() const { return prefixText_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePrefixColour();

    Params params_;
    QWidget* prefix_;
    QLabel* prefixText_;
};

} // namespace zorv
