/*
 * Builds a key whose label shows its text, bold at 25 pixels, and whose action passes that same
 * text on to the given action.
 */
#include "features/common/presentation/widgets/virtual_keyboard/single_char_key.h"

#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QLabel>

namespace zorv {

namespace {

QLabel* keyLabel(const QString& text)
{
    // A PlainTextLabel, so a key text that looks like a tag is shown as written and never read as
    // rich text.
    auto* label = new PlainTextLabel(text);
    QFont font = label->font();
    font.setPixelSize(25);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

} // namespace

SingleCharKey::SingleCharKey(const QString& text, TextAction action, QWidget* parent)
    : MacbookKey(
        keyLabel(text), [text, action = std::move(action)] { action(text); }, parent)
    , text_(text)
{
    setObjectName(QStringLiteral("key ") + text);
}

} // namespace zorv
