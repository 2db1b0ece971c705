#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zorv::nusk {

// The common causes of a failed read or write of the stored data, as a
// cashier can be told them; the error's own text is for the log.
enum class StorageFailure {
    inUse, // another running copy of the program holds the data
    noSpace, // the disk is full
    noPermission, // the data folder or a file of it may not be read or written
    damaged, // a file of the data holds what cannot be read
    inTheWay, // a folder stands where a file of the data should be, or a file where a folder
    other,
};

StorageFailure classifyStorageFailure(const std::exception& error);

// What stands in the way of one box's files: a file where the box's folder or a folder above
// it should be, or a folder where its box file, compaction file or lock file should be.
struct PathInTheWay {
    std::filesystem::path path = {};
    bool isFolder = false; // a folder where a file should be; else a file where a folder should
    friend bool operator==(const PathInTheWay&, const PathInTheWay&) = default;
};

// Looks at the disk for what is in the way of the box of that name in that folder.
std::optional<PathInTheWay> findPathInTheWay(
    const std::filesystem::path& boxFolder, std::string_view boxName);

} // namespace zorv::nusk
