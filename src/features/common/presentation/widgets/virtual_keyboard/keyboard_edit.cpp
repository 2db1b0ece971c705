/*
 * Text edits the on-screen keyboard applies to a line edit. The spot is read from the field and
 * clamped into the text, then typing or deleting gives the new text and caret. remasked carries
 * that caret over to a reformatted text by counting accepted characters.
 */
#include "features/common/presentation/widgets/virtual_keyboard/keyboard_edit.h"

#include <QLineEdit>

#include <algorithm>

namespace zorv {

namespace {

// The spot kept inside the text, whatever the field said.
FieldSpot within(const QString& text, FieldSpot spot)
{
    // Start is clamped first, so length is bounded by what remains after it: text "abc" with spot
    // {5, 2} becomes {3, 0}.
    const int size = static_cast<int>(text.size());
    spot.start = std::clamp(spot.start, 0, size);
    spot.length = std::clamp(spot.length, 0, size - spot.start);
    return spot;
}

} // namespace

FieldSpot FieldSpot::of(const QLineEdit& field)
{
    if (field.hasSelectedText()) {
        return {field.selectionStart(), static_cast<int>(field.selectedText().size())};
    }
    return {field.cursorPosition(), 0};
}

FieldSpot FieldSpot::end(const QString& text)
{
    return {static_cast<int>(text.size()), 0};
}

FieldEdit typedAt(const QString& text, FieldSpot spot, const QString& key)
{
    spot = within(text, spot);
    QString edited = text;
    edited.replace(spot.start, spot.length, key);
    return {edited, spot.start + static_cast<int>(key.size())};
}

FieldEdit deletedAt(const QString& text, FieldSpot spot)
{
    spot = within(text, spot);
    QString edited = text;
    if (spot.length > 0) {
        edited.remove(spot.start, spot.length);
        return {edited, spot.start};
    }
    // A caret at the very start with nothing selected has nothing before it to delete, so the text
    // comes back unchanged.
    if (spot.start == 0) {
        return {edited, 0};
    }
    edited.remove(spot.start - 1, 1);
    return {edited, spot.start - 1};
}

FieldEdit remasked(const FieldEdit& edit, const QString& formatted, bool (*isAccepted)(QChar))
{
    const int caret = std::clamp(edit.caret, 0, static_cast<int>(edit.text.size()));
    // Counts the accepted characters left of the caret, then walks the formatted text until as
    // many have passed. Edit "123" with caret 3, formatted "1-23", digits accepted: before is 3
    // and at stops at 4.
    const auto before = static_cast<int>(std::count_if(edit.text.cbegin(),
        edit.text.cbegin() + caret, [isAccepted](QChar c) { return isAccepted(c); }));
    int at = 0;
    for (int seen = 0; at < formatted.size() && seen < before; ++at) {
        if (isAccepted(formatted[at])) {
            ++seen;
        }
    }
    return {formatted, at};
}

} // namespace zorv
