#include "utils/format/text_extensions.h"

#include <cctype>

namespace zorv {

namespace AppFunctions {
std::string getFormattedPhoneNumber(const std::string& phone)
{
    if (phone.size() != 12) {
        return phone;
    }
    return "+" + phone.substr(0, 3) + " " + phone.substr(3, 2) + " " + phone.substr(5, 3) + " "
        + phone.substr(8, 2) + " " + phone.substr(10, 2);
}
} // namespace AppFunctions

std::string getClearedPhoneNumber(const std::string& text)
{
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
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

} // namespace zorv
