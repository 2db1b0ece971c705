/*
 * Maps a caught exception to one of the StorageFailure causes a cashier can be shown, and inspects
 * the disk for a file or folder blocking one box. System errors are sorted by their portable errc
 * condition. The engine's type errors and out-of-range reads, which the record code throws for
 * unreadable bytes, count as damage. Everything else is other.
 */
#include "storage/nusk/storage_failure.h"

#include "store/binary/errors.h"
#include "store/binary/format.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace zorv::nusk {

StorageFailure classifyStorageFailure(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        // Comparing with std::errc goes through the category's equivalence, so a platform-specific
        // code counts when its category maps it to that condition.
        const std::error_code code = system->code();
        if (code == std::errc::resource_unavailable_try_again
            || code == std::errc::operation_would_block || code == std::errc::no_lock_available) {
            return StorageFailure::inUse;
        }
        if (code == std::errc::no_space_on_device || code == std::errc::file_too_large) {
            return StorageFailure::noSpace;
        }
        if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted
            || code == std::errc::read_only_file_system) {
            return StorageFailure::noPermission;
        }
        if (code == std::errc::is_a_directory || code == std::errc::not_a_directory) {
            return StorageFailure::inTheWay;
        }
        return StorageFailure::other;
    }
    // A record that does not read back. The engine's other refusals (a closed
    // box, a box that refuses writes after a failure) are no damage of a file.
    if (dynamic_cast<const store::NuskTypeError*>(&error) != nullptr
        || dynamic_cast<const std::out_of_range*>(&error) != nullptr) {
        return StorageFailure::damaged;
    }
    return StorageFailure::other;
}

std::optional<PathInTheWay> findPathInTheWay(
    const std::filesystem::path& boxFolder, std::string_view boxName)
{
    // Filesystem errors land in ec instead of throwing; an unreadable status then reads as not
    // existing, and the walk ends with nullopt.
    std::error_code ec;
    // From the top down: below the first that is no folder, nothing can be made.
    std::filesystem::path folder;
    // Walks the path's prefixes: for /data/boxes it tests /, /data, then /data/boxes. A missing
    // prefix means nothing blocks yet; an existing non-folder one is reported as a file in the
    // way.
    for (const std::filesystem::path& part : boxFolder) {
        folder /= part;
        const auto status = std::filesystem::status(folder, ec);
        if (!std::filesystem::exists(status)) {
            return std::nullopt;
        }
        if (!std::filesystem::is_directory(status)) {
            return PathInTheWay {folder, false};
        }
    }
    // Only once the whole folder chain exists are the box's own names checked, each being the box
    // name plus an extension. Only a folder there counts, since a plain file is what belongs.
    for (const char* extension : {store::format::kBoxFileExtension,
             store::format::kCompactionFileExtension, store::format::kLockFileExtension}) {
        const std::filesystem::path file = boxFolder / (std::string(boxName) + extension);
        if (std::filesystem::is_directory(file, ec)) {
            return PathInTheWay {file, true};
        }
    }
    return std::nullopt;
}

} // namespace zorv::nusk
