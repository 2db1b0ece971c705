#pragma once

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

} // namespace zorv::store::utf8
