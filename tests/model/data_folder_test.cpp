// Where the boxes live: the data folder follows the user's data home.
#include "storage/nusk/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zorv::nusk {
namespace {

// Sets or unsets one variable for the scope of a test and puts the old value back.
class EnvOverride {
public:
    // The old value is saved before the variable is touched, so the destructor can put it back. A
    // nullopt value unsets the variable.
    EnvOverride(const char* name, std::optional<std::string> value)
        : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was unset before the test is unset again rather than set to empty.
    ~EnvOverride()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Copying is deleted so the old value is restored exactly once.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name passed in must outlive the override.
    const char* name_;
    std::optional<std::string> old_;
};

#ifndef _WIN32
// An absolute XDG_DATA_HOME is used as the data home. Unset, empty or relative falls back to
// HOME/.local/share, and the app's cache folder is appended in both cases.
TEST(DataFolder, FollowsTheUsersDataHome)
{
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/ZorvPosKesto/cache"},
        {std::nullopt, "/home/kassa/.local/share/ZorvPosKesto/cache"},
        {"", "/home/kassa/.local/share/ZorvPosKesto/cache"},
        {"relative/data", "/home/kassa/.local/share/ZorvPosKesto/cache"},
    };
    // HOME is pinned so the fallback path in every case is known.
    const EnvOverride home("HOME", "/home/kassa");
    for (const auto& c : cases) {
        // Scoped to one iteration, so each case starts from the variable as it was before the
        // loop.
        const EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataFolder(), std::filesystem::path(c.expected))
            << c.xdg.value_or("(unset)");
    }
}
#endif

TEST(DataFolder, BoxFolderIsASubfolderOfTheDataFolder)
{
    const std::filesystem::path data = std::filesystem::path("base") / "cache";
    // boxFolder only appends the box name as one more path part.
    EXPECT_EQ(boxFolder(data, "employee"), data / "employee");
    EXPECT_EQ(boxFolder(data, "employee").parent_path(), data);
}

} // namespace
} // namespace zorv::nusk
