#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv {

// Formats the text of an input field after every edit. The field hands over
// its whole new text and shows what comes back (cursor at the end).
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual std::string format(const std::string& text) const = 0;
    // The accepted characters of a formatted text, without what the
    // formatter inserted.
    virtual std::string unmasked(const std::string& text) const = 0;
};

// A mask in which "#" stands for one digit and every other character is
// inserted by the formatter, lazily: a literal appears only once a digit
// follows it. Digits beyond the mask's places are dropped, as is every
// character that is not a digit.
class MaskTextInputFormatter final : public TextInputFormatter {
public:
    explicit MaskTextInputFormatter(std::string mask);
    const std::string& mask() const { return mask_; }
    std::string format(const std::string& text) const override;
    std::string unmasked(const std::string& text) const override;

private:
    std::string mask_;
};

// The nine digits of a phone number behind "+998", in "(##) ###-##-##". A whole number with its
// country code, as a number is pasted ("+998 90 123 45 67", "998901234567"), is taken without
// it; past that, as the mask.
class PhoneInputFormatter final : public TextInputFormatter {
public:
    static constexpr std::string_view kCountryCode = "998";

    PhoneInputFormatter();
    const std::string& mask() const { return mask_.mask(); }
    std::string format(const std::string& text) const override;
    std::string unmasked(const std::string& text) const override;

private:
    MaskTextInputFormatter mask_;
};

// An amount in whole units: its digits grouped in threes from the right with
// blanks ("1 500", "12 500 000"); no fraction, no leading zeros, and at most
// kMaxDigits digits (the ones beyond are dropped). It groups with groupDigits,
// as thousandsSeparated does for the amounts the selling and payment screens
// show (one blank between groups of three digits), not with a mask of commas
// and a decimal place: an amount reads the same while typed and once shown.
class ThousandsInputFormatter final : public TextInputFormatter {
public:
    // The longest amount an amount field takes, as the shift keypads take: it
    // reads as an int64_t, also in hundredths.
    static constexpr std::size_t kMaxDigits = 13;

    std::string format(const std::string& text) const override;
    std::string unmasked(const std::string& text) const override;
};

// For a form that refuses, with its reason, a text that is no whole amount: a text of digits
// and blanks is grouped as ThousandsInputFormatter groups it; any other (a point, a comma, a
// sign, a letter) is left as typed, so that the form refuses what the cashier typed instead of
// taking an amount made of its digits ("12.50" is not 1 250, "-5" not 5).
class AmountOrAsTypedFormatter final : public TextInputFormatter {
public:
    std::string format(const std::string& text) const override;
    std::string unmasked(const std::string& text) const override;
};

namespace FormValidator {
// "(##) ###-##-##", shared by the process's phone fields.
const PhoneInputFormatter& phoneFormatter();
// Amount fields, shared by the process.
const ThousandsInputFormatter& thousands();
// Amount fields of forms that refuse what is no amount, shared by the process.
const AmountOrAsTypedFormatter& amountOrAsTyped();
// n digits (n at most 17; more is refused with std::invalid_argument).
MaskTextInputFormatter codeFormatterMethod(std::size_t n);
} // namespace FormValidator

} // namespace zorv
