/*
 * Gives the source and build folders fixed at compile time by two macros.
 */
#include "support/build_folders.h"

namespace zorv::test {

std::filesystem::path sourceFolder()
{
    return ZORV_SOURCE_DIR;
}

std::filesystem::path buildFolder()
{
    return ZORV_BINARY_DIR;
}

} // namespace zorv::test
