#pragma once

#include "l10n/app_localizations.h"

namespace zorv::test {

// The texts of each language, one object each, so that a test can tell the language by address.
inline const AppLocalizationsUz kUz;
inline const AppLocalizationsRu kRu;

} // namespace zorv::test
