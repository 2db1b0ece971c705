#pragma once

#include <QString>

#include <memory>

namespace zorv {

// The text of one input field, shared by the field and the controller's state. The page
// writes every edit into it before it tells the controller; states compare controllers by
// identity, so a new controller (a reset) is what makes the page put new text in its field.
class TextController {
public:
    explicit TextController(QString text = {}) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

using TextControllerPtr = std::shared_ptr<TextController>;

inline TextControllerPtr makeTextController(QString text = {})
{
    return std::make_shared<TextController>(std::move(text));
}

} // namespace zorv
