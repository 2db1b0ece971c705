#pragma once

#include "store/nusk.h"

#include <string>

namespace zorv::test {

// A store that keeps its repair notices to itself, for tests that damage files on purpose.
inline store::NuskOptions quietOptions()
{
    store::NuskOptions options;
    options.console = [](const std::string&) {};
    return options;
}

} // namespace zorv::test
