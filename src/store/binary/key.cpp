/*
 * Validates and orders box keys: checkKey refuses keys the frame layout cannot hold,
 * compareTextKeys supplies the text half of the key order, and reading a key as the wrong kind
 * throws a NuskTypeError that names the key.
 */
#include "store/binary/key.h"

#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/util/utf8.h"

namespace zorv::store {

// For example, key 7 read as a text gives "Key 7 is an integer, not a text."
void Key::throwKindError() const
{
    if (isInt()) {
        throw NuskTypeError(
            "Key " + std::to_string(std::get<std::int64_t>(v_)) + " is an integer, not a text.");
    }
    throw NuskTypeError("Key \"" + std::get<std::string>(v_) + "\" is a text, not an integer.");
}

std::string Key::toString() const
{
    return isInt() ? std::to_string(std::get<std::int64_t>(v_)) : std::get<std::string>(v_);
}

void checkKey(const Key& key)
{
    if (key.isInt()) {
        const std::int64_t k = key.asInt();
        if (k < 0 || k > format::kMaxIntKey) {
            throw NuskError("Integer keys need to be in the range 0 - 4294967295, got "
                + std::to_string(k) + ".");
        }
        return;
    }
    const std::string& s = key.asString();
    // The limit counts UTF-8 bytes, not characters, and is checked before the text is handed to
    // utf8::check.
    if (s.size() > format::kMaxStringKeyBytes) {
        throw NuskError(
            "Text keys can be at most 255 bytes of UTF-8, got " + std::to_string(s.size()) + ".");
    }
    utf8::check(s, "a text key");
}

int compareTextKeys(const std::string& a, const std::string& b) noexcept
{
    return utf8::compareUtf16(a, b);
}

} // namespace zorv::store
