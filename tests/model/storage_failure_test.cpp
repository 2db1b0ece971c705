// What a failed read or write of the stored data is told as: the common causes by the errors
// the system and the engine report for them.
#include "storage/nusk/storage_failure.h"
#include "store/binary/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace zorv {
namespace {

using nusk::StorageFailure;

TEST(StorageFailure, TheCommonCausesAreToldApartByTheirErrors)
{
    const auto system = [](std::errc code) {
        return [code] { throw std::system_error(std::make_error_code(code), "Cannot write x"); };
    };
    const struct {
        const char* name;
        std::function<void()> fail;
        StorageFailure failure;
    } cases[] = {
        {"lock held", system(std::errc::resource_unavailable_try_again), StorageFailure::inUse},
        {"no space", system(std::errc::no_space_on_device), StorageFailure::noSpace},
        {"file may not grow", system(std::errc::file_too_large), StorageFailure::noSpace},
        {"permission", system(std::errc::permission_denied), StorageFailure::noPermission},
        {"read-only", system(std::errc::read_only_file_system), StorageFailure::noPermission},
        {"a folder in place of the file", system(std::errc::is_a_directory),
            StorageFailure::damaged},
        {"folder not made",
            [] {
                throw std::filesystem::filesystem_error(
                    "create_directories", std::make_error_code(std::errc::permission_denied));
            },
            StorageFailure::noPermission},
        {"a record that does not read back", [] { throw store::NuskTypeError("field 3"); },
            StorageFailure::damaged},
        {"bytes missing", [] { throw std::out_of_range(store::kNotEnoughBytes); },
            StorageFailure::damaged},
        {"a closed box", [] { throw store::NuskError("Box has already been closed."); },
            StorageFailure::other},
        {"an input-output error", system(std::errc::io_error), StorageFailure::other},
    };
    for (const auto& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.name;
        } catch (const std::exception& e) {
            EXPECT_EQ(nusk::classifyStorageFailure(e), c.failure) << c.name;
        }
    }
}

} // namespace
} // namespace zorv
