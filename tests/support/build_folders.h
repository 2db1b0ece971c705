#pragma once

#include <filesystem>

namespace zorv::test {

// The source tree and the build folder the test programs were built from. They come from one
// file of the test support, so that no other file's compile depends on where the tree lies
// (which keeps their compiled objects shared between clones in other folders).
std::filesystem::path sourceFolder();
std::filesystem::path buildFolder();

} // namespace zorv::test
