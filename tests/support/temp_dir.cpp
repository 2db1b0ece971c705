/*
 * Makes a uniquely named folder with mkdtemp and removes it, contents included, on destruction.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zorv::test {

TempDir::TempDir()
{
    auto pattern = (std::filesystem::temp_directory_path() / "zorv-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern's buffer then holds the
    // created folder's name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zorv::test
