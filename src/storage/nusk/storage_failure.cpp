#include "storage/nusk/storage_failure.h"

#include "store/binary/errors.h"

#include <stdexcept>
#include <system_error>

namespace zorv::nusk {

StorageFailure classifyStorageFailure(const std::exception& error)
{
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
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
            return StorageFailure::damaged;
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

} // namespace zorv::nusk
