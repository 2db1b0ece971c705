#pragma once

#include "l10n/text_pair.h"

// The texts of the on-screen keyboard.
namespace zorv::texts {

inline constexpr TextPair kSpaceKey {"Probel", "Пробел"};

} // namespace zorv::texts
