#pragma once

#include <string>

namespace zorv {

namespace AppFunctions {
// Twelve characters (not bytes: a letter of another alphabet is one character) read as
// "+ddd dd ddd dd dd"; any other length, or a text that is not UTF-8, unchanged.
std::string getFormattedPhoneNumber(const std::string& phone);
} // namespace AppFunctions

// "998" followed by the digits of the text: a phone field's "(90) 123-45-67"
// gives "998901234567".
std::string getClearedPhoneNumber(const std::string& text);

// The first character in upper case, the rest in lower case ("pRODUCTS" gives
// "Products"); ASCII letters only, empty text stays empty.
std::string capitalize(const std::string& text);

} // namespace zorv
