#pragma once

#include <exception>

namespace zorv::nusk {

// The common causes of a failed read or write of the stored data, as a
// cashier can be told them; the error's own text is for the log.
enum class StorageFailure {
    inUse, // another running copy of the program holds the data
    noSpace, // the disk is full
    noPermission, // the data folder or a file of it may not be read or written
    damaged, // a file of the data holds what cannot be read, or is no file
    other,
};

StorageFailure classifyStorageFailure(const std::exception& error);

} // namespace zorv::nusk
