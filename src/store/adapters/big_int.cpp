/*
 * Parses decimal text into a BigInt's canonical form. A sign may come first and at least one digit
 * must follow, all ASCII digits. Leading zeros are stripped, and an all-zero input, signed or not,
 * becomes "0", so "-0" never arises.
 */
#include "store/adapters/big_int.h"

#include <stdexcept>

namespace zorv::store {

BigInt BigInt::parse(std::string_view text)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        throw std::invalid_argument("Could not parse BigInt \"" + std::string(text) + "\".");
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            throw std::invalid_argument("Could not parse BigInt \"" + std::string(text) + "\".");
        }
    }
    // For example, "-007" gives first = 2 and text "-7", while "-000" gives npos and text "0".
    const auto first = digits.find_first_not_of('0');
    BigInt result;
    if (first == std::string_view::npos) {
        result.text_ = "0";
    } else {
        result.text_ = (negative ? "-" : "") + std::string(digits.substr(first));
    }
    return result;
}

} // namespace zorv::store
