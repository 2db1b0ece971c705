#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace zorv {
class MandatoryText;
}

namespace zorv {

// A labelled text input of the forms: the label with its mandatory mark, a gap of V(6), then
// the field. The field is the given custom one, used as it comes, or else a single-line text
// field of its own (the text controller and focus node of the form), which takes the keyboard
// focus when first shown unless told otherwise.
class MandatoryTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString label;
        bool required = false;
        // Runs on every edit the user makes in the field (not on changes made by the program).
        std::function<void(const QString&)> onChanged = {};
        // Owned by this widget; none: a plain text field.
        QWidget* customField = nullptr;
        bool autofocus = true;
    };

    explicit MandatoryTextField(Params params, QWidget* parent = nullptr);

    // The field under the label: the custom field, or the plain text field.
    QWidget* input() const { return input_; }
    // The plain text field (or a custom field that is a text field); null otherwise.
    QLineEdit* field() const { return field_; }
    const QString& label() const { return label_; }
    // Another label (the same in another language); the field keeps its object name.
    void setLabel(const QString& label);
    bool isRequired() const { return required_; }

private:
    QString label_;
    bool required_;
    MandatoryText* caption_;
    QWidget* input_;
    QLineEdit* field_;
};

} // namespace zorv
