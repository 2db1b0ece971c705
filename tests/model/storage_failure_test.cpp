// What a failed read or write of the stored data is told as: the common causes by the errors
// the system and the engine report for them.
#include "storage/nusk/storage_failure.h"
#include "store/binary/errors.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace zorv {
namespace {

using nusk::StorageFailure;

// Checks two things: how a failed read or write of stored data is classified, and how a wrong kind
// of path is found on disk. classifyStorageFailure maps a caught exception to a StorageFailure.
// System and filesystem errors are mapped by their error code, the engine's type errors and short
// reads count as damaged, and other engine errors or a plain input-output error count as other.
// findPathInTheWay looks at a box's folder, its parents and the box's own files, and reports a
// path whose kind is wrong; another box's files are ignored.
TEST(StorageFailure, TheCommonCausesAreToldApartByTheirErrors)
{
    // system(code) builds a thrower of std::system_error with that code, so the cases below differ
    // only in their errc.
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
            StorageFailure::inTheWay},
        {"a file in place of a folder", system(std::errc::not_a_directory),
            StorageFailure::inTheWay},
        {"folder not made",
            [] {
                // A filesystem_error is a system_error too, so its permission_denied code
                // classifies as noPermission, just like the direct case.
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
            // Reached only if fail did not throw, which would leave the case untested.
            ADD_FAILURE() << c.name;
        } catch (const std::exception& e) {
            EXPECT_EQ(nusk::classifyStorageFailure(e), c.failure) << c.name;
        }
    }
}

TEST(StorageFailure, WhatStandsInTheWayOfABoxIsFoundOnTheDisk)
{
    const zorv::test::TempDir dir;
    // Nothing is created up front; each case makes only its own folder and file.
    const std::filesystem::path data = dir.path() / "ZorvPosKesto" / "cache";
    const std::filesystem::path folder = data / "orders";
    const struct {
        const char* name;
        std::filesystem::path file; // made a file
        std::filesystem::path subfolder; // made a folder
        std::optional<nusk::PathInTheWay> found;
    } cases[] = {
        {"nothing in the way", {}, folder, std::nullopt},
        {"nothing there yet", {}, {}, std::nullopt},
        {"a file for the data folder's parent", dir.path() / "ZorvPosKesto", {},
            nusk::PathInTheWay {dir.path() / "ZorvPosKesto", false}},
        {"a file for the box's folder", folder, data, nusk::PathInTheWay {folder, false}},
        {"a folder for the box file", {}, folder / "orders.nusk",
            nusk::PathInTheWay {folder / "orders.nusk", true}},
        {"a folder for the compaction file", {}, folder / "orders.nuskc",
            nusk::PathInTheWay {folder / "orders.nuskc", true}},
        {"a folder for the lock file", {}, folder / "orders.lock",
            nusk::PathInTheWay {folder / "orders.lock", true}},
        {"another box's file is no obstacle", {}, folder / "products.nusk", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing under ZorvPosKesto, so one case's paths cannot stand in
        // the next one's way.
        std::filesystem::remove_all(dir.path() / "ZorvPosKesto");
        // The folder is made before the file, so a file placed inside it, as in the box's-folder
        // case, has a parent to be written into.
        if (!c.subfolder.empty()) {
            std::filesystem::create_directories(c.subfolder);
        }
        if (!c.file.empty()) {
            std::ofstream(c.file) << "x";
        }
        // In PathInTheWay, false marks a file where a folder belongs and true marks a folder where
        // a file belongs.
        EXPECT_EQ(nusk::findPathInTheWay(folder, "orders"), c.found);
    }
}

} // namespace
} // namespace zorv
