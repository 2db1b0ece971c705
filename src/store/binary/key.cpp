#include "store/binary/key.h"

#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/util/utf8.h"

namespace zorv::store {

std::int64_t Key::asInt() const
{
    if (const auto* v = std::get_if<std::int64_t>(&v_)) {
        return *v;
    }
    throw NuskTypeError("Key \"" + std::get<std::string>(v_) + "\" is a text, not an integer.");
}

const std::string& Key::asString() const
{
    if (const auto* v = std::get_if<std::string>(&v_)) {
        return *v;
    }
    throw NuskTypeError("Key " + std::to_string(std::get<std::int64_t>(v_)) +
                        " is an integer, not a text.");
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
            throw NuskError("Integer keys need to be in the range 0 - 4294967295, got " +
                            std::to_string(k) + ".");
        }
        return;
    }
    const std::string& s = key.asString();
    if (s.size() > format::kMaxStringKeyBytes) {
        throw NuskError("Text keys can be at most 255 bytes of UTF-8, got " +
                        std::to_string(s.size()) + ".");
    }
    utf8::check(s, "a text key");
}

int defaultKeyComparator(const Key& a, const Key& b) noexcept
{
    if (a.isInt()) {
        if (!b.isInt()) {
            return -1;
        }
        const auto x = a.asInt();
        const auto y = b.asInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (b.isInt()) {
        return 1;
    }
    return utf8::compareUtf16(a.asString(), b.asString());
}

} // namespace zorv::store
