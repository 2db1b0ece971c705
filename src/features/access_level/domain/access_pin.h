#pragma once

#include <string>

namespace zorv {

// The till's access PIN, four digits, that the PIN pad compares with. It is a build setting
// (the CMake cache variable ZORV_ACCESS_PIN, "7048" unless configured otherwise), so the
// sources hold no PIN of their own.
const std::string& accessPin();

} // namespace zorv
