#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::store::utf8 {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValid(std::string_view text) noexcept;

// Throws NuskError naming `what` when `text` is not valid UTF-8.
void check(std::string_view text, const char* what);

// Orders two valid UTF-8 texts as their UTF-16 code units would be ordered:
// the same as byte order except that characters above U+FFFF (surrogate
// pairs) come before U+E000..U+FFFF. Negative, zero or positive.
int compareUtf16(std::string_view a, std::string_view b) noexcept;

// The characters of a valid UTF-8 text as one byte each (their codes), or
// none when a character is above U+00FF.
std::optional<std::string> toLatin1(std::string_view text);

// The Unicode lower case of a valid UTF-8 text, character by character, for
// the letters of the Latin, Greek, Cyrillic and Armenian alphabets and the
// full-width Latin forms; every other character stays as it is. Does not
// depend on the process locale.
std::string toLowerCase(std::string_view text);

} // namespace zorv::store::utf8
