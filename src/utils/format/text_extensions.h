#pragma once

#include <string>

namespace zorv {

namespace AppFunctions {
// Twelve characters read as "+ddd dd ddd dd dd"; any other length unchanged.
std::string getFormattedPhoneNumber(const std::string& phone);
} // namespace AppFunctions

// "998" followed by the digits of the text: a phone field's "(90) 123-45-67"
// gives "998901234567".
std::string getClearedPhoneNumber(const std::string& text);

// The first character in upper case, the rest in lower case ("pRODUCTS" gives
// "Products"); ASCII letters only, empty text stays empty.
std::string capitalize(const std::string& text);

} // namespace zorv
