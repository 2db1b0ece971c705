#pragma once

#include <filesystem>

namespace zorv::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Each test gets its own, so tests can run in
// parallel processes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const
    {
        return path_ / child;
    }

private:
    std::filesystem::path path_;
};

} // namespace zorv::test
