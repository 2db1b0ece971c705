#pragma once

#include <filesystem>
#include <string_view>

namespace zorv::nusk {

// The folder that holds one subfolder per box. Windows:
// C:\ProgramData\ZorvPosKesto\cache; elsewhere ZorvPosKesto/cache under the
// user's data folder ($XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share). Throws std::runtime_error when no home folder is known.
std::filesystem::path defaultDataFolder();

// The network pictures' disk cache: a folder "image_cache" beside the data folder
// (C:\ProgramData\ZorvPosKesto\image_cache on Windows), so clearing the stored data leaves
// it as it is and nothing of it lies among the boxes.
std::filesystem::path imageCacheFolder(const std::filesystem::path& dataFolder);

// The folder of one box, joined with the platform's separator.
std::filesystem::path boxFolder(
    const std::filesystem::path& dataFolder, std::string_view folderName);

} // namespace zorv::nusk
