#include "utils/format/form_validator.h"

#include "utils/format/num_extensions.h"

#include <stdexcept>

namespace zorv {

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits and the blanks that group them, nothing else.
bool isAmountText(const std::string& text)
{
    for (char c : text) {
        if (!isDigit(c) && c != ' ') {
            return false;
        }
    }
    return true;
}

std::string digitsOf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (isDigit(c)) {
            out += c;
        }
    }
    return out;
}
} // namespace

MaskTextInputFormatter::MaskTextInputFormatter(std::string mask)
    : mask_(std::move(mask))
{ }

std::string MaskTextInputFormatter::format(const std::string& text) const
{
    const std::string digits = unmasked(text);
    std::string out;
    std::size_t next = 0;
    std::string pendingLiterals;
    for (char m : mask_) {
        if (next == digits.size()) {
            break;
        }
        if (m == '#') {
            out += pendingLiterals;
            pendingLiterals.clear();
            out += digits[next++];
        } else {
            pendingLiterals += m;
        }
    }
    return out;
}

std::string MaskTextInputFormatter::unmasked(const std::string& text) const
{
    // Literals of the mask that are digits themselves would be taken for typed
    // ones; none of this system's masks has any.
    return digitsOf(text);
}

std::string ThousandsInputFormatter::format(const std::string& text) const
{
    const std::string digits = unmasked(text);
    if (digits.empty()) {
        return "";
    }
    return groupDigits(digits);
}

std::string ThousandsInputFormatter::unmasked(const std::string& text) const
{
    std::string digits = digitsOf(text);
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return digits.empty() ? "" : "0";
    }
    return digits.substr(firstNonZero, kMaxDigits);
}

std::string AmountOrAsTypedFormatter::format(const std::string& text) const
{
    return isAmountText(text) ? FormValidator::thousands().format(text) : text;
}

std::string AmountOrAsTypedFormatter::unmasked(const std::string& text) const
{
    return isAmountText(text) ? FormValidator::thousands().unmasked(text) : text;
}

PhoneInputFormatter::PhoneInputFormatter()
    : mask_("(##) ###-##-##")
{ }

std::string PhoneInputFormatter::format(const std::string& text) const
{
    return mask_.format(unmasked(text));
}

std::string PhoneInputFormatter::unmasked(const std::string& text) const
{
    std::string digits = mask_.unmasked(text);
    // Typed a key at a time the field never holds more than its nine digits and one more; a
    // whole number pasted with its country code holds all twelve.
    if (digits.size() == kCountryCode.size() + 9 && digits.starts_with(kCountryCode)) {
        digits.erase(0, kCountryCode.size());
    }
    return digits;
}

namespace FormValidator {
const PhoneInputFormatter& phoneFormatter()
{
    static const PhoneInputFormatter formatter;
    return formatter;
}

const ThousandsInputFormatter& thousands()
{
    static const ThousandsInputFormatter formatter;
    return formatter;
}

const AmountOrAsTypedFormatter& amountOrAsTyped()
{
    static const AmountOrAsTypedFormatter formatter;
    return formatter;
}

MaskTextInputFormatter codeFormatterMethod(std::size_t n)
{
    if (n > 17) {
        throw std::invalid_argument("a code mask holds at most 17 digits");
    }
    return MaskTextInputFormatter(std::string(n, '#'));
}
} // namespace FormValidator

} // namespace zorv
