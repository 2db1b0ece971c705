#pragma once

#include <QString>

namespace zorv {

// One screen text in both languages, as UTF-8 literals. The entries live in l10n/texts/, one
// header per area, each named for what the text is; a text with a parameter is a function there.
struct TextPair {
    const char* uz;
    const char* ru;
};

// The pair's text in the current language (the application frame's; Russian outside the frame).
// Call it where the text is shown, not once ahead, so a change of language reaches the screen.
QString localized(const TextPair& text);

} // namespace zorv
