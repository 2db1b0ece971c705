/*
 * Works out where the data lives: a fixed folder on Windows, otherwise a folder under the user's
 * data home, plus the image cache beside it and each box's subfolder inside it.
 */
#include "storage/nusk/data_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace zorv::nusk {

namespace {

#ifndef _WIN32
std::filesystem::path userDataHome()
{
    // Relative values are ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) {
            return p;
        }
    }
    // Without $HOME, the home folder of the current user's password database entry is used.
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    } else {
        throw std::runtime_error("Cannot find the data folder: no home folder is known.");
    }
    return home / ".local" / "share";
}
#endif

} // namespace

std::filesystem::path defaultDataFolder()
{
#ifdef _WIN32
    return std::filesystem::path(L"C:\\ProgramData\\ZorvPosKesto\\cache");
#else
    return userDataHome() / "ZorvPosKesto" / "cache";
#endif
}

std::filesystem::path imageCacheFolder(const std::filesystem::path& dataFolder)
{
    std::filesystem::path folder = dataFolder;
    // A path like /pos/cache/ has no file name, so one parent step only drops the separator;
    // /pos/cache/ and /pos/cache both give /pos/image_cache.
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // a trailing separator
    }
    return folder.parent_path() / "image_cache";
}

std::filesystem::path boxFolder(
    const std::filesystem::path& dataFolder, std::string_view folderName)
{
    return dataFolder / std::filesystem::path(std::string(folderName));
}

} // namespace zorv::nusk
