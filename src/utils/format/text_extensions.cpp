/*
 * Phone and text helpers. One splits a UTF-8 phone text into characters and regroups twelve of
 * them, one strips a field to its digits behind "998", and one recases text.
 */
#include "utils/format/text_extensions.h"

#include "store/util/utf8.h"
#include "utils/platform/compiler_warnings.h"

#include <cctype>
#include <vector>

namespace zorv {

namespace AppFunctions {
namespace {
// The characters of a valid UTF-8 text, each as its bytes.
std::vector<std::string> charactersOf(const std::string& text)
{
    std::vector<std::string> characters;
    for (const char c : text) {
        // A byte of the form 10xxxxxx continues the character before it; a first byte of that form
        // starts a character of its own.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !characters.empty()) {
            characters.back() += c; // a continuation byte
        } else {
            characters.emplace_back(1, c);
        }
    }
    return characters;
}
} // namespace

std::string getFormattedPhoneNumber(const std::string& phone)
{
    if (!store::utf8::isValid(phone)) {
        return phone;
    }
    const std::vector<std::string> c = charactersOf(phone);
    if (c.size() != 12) {
        return phone;
    }
    const auto run = [&c](std::size_t from, std::size_t count) {
        std::string out;
        for (std::size_t i = from; i < from + count; ++i) {
            out += c[i];
        }
        return out;
    };
    ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
    return "+" + run(0, 3) + " " + run(3, 2) + " " + run(5, 3) + " " + run(8, 2) + " " + run(10, 2);
    ZORV_GCC12_FALSE_COPY_WARNINGS_ON
}
} // namespace AppFunctions

std::string getClearedPhoneNumber(const std::string& text)
{
    // The prefix is added whatever the text holds, so an empty text gives "998".
    std::string out = "998";
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

std::string capitalize(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The byte is cast to unsigned char because toupper and tolower take only values of
        // unsigned char or EOF.
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

} // namespace zorv
