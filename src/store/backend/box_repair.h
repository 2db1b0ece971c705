#pragma once

#include "store/backend/frame_io.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorv::store {

// What opening a damaged box file did about it. The bytes that could not be
// read are kept, back to back in file order, in the side file; the box file
// then holds only what could be read (cut at the damage when it was a torn
// tail, written back without it otherwise).
struct BoxRepair {
    std::string box;
    std::filesystem::path boxFile;
    std::filesystem::path sideFile;
    std::vector<DamagedStretch> damaged;
    std::uint64_t bytesSetAside = 0;
    // Entries the box holds after the repair.
    std::size_t recordsKept = 0;
    // Frames the damaged bytes held (ReplayResult::framesSetAside): exact
    // when `setAsideExact`, otherwise at least this many.
    std::size_t recordsSetAside = 0;
    bool setAsideExact = true;
    // The one damage was a write that did not finish at the end of the file.
    bool tornTail = false;
    // Empty when the box file was written back clean; otherwise why not (the
    // box still opened from what could be read, and the next open repairs
    // the same damage again).
    std::string writeBackError;
};

} // namespace zorv::store
