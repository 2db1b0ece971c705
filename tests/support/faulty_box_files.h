#pragma once

// The program's boxes over files that fail on demand: the boxes of a data folder are closed
// and opened again on the store's FaultyFileSystem, so a screen test can fail the write of one
// record of one box. Boxes opened after it goes use the operating system's files again; the
// ones it opened stay on the faulty files (with nothing armed) until their stage closes them.

#include "storage/nusk/init_nusk.h"
#include "store/faulty_file_system.h"
#include "store/nusk.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zorv::test {

// The cause the store gives for a write the disk refused (an input/output error).
inline constexpr const char* kCauseUz
    = "ma'lumotlarni diskka yozib bo'lmadi. Qayta urinib ko'ring; "
      "xato takrorlansa, dasturni qayta ishga tushiring.";
inline constexpr const char* kCauseRu
    = "не удалось записать данные на диск. Попробуйте снова; если "
      "ошибка повторится, перезапустите программу.";

class FaultyBoxFiles {
public:
    // Reopens the boxes of `dataFolder` (opened before by the test's stage).
    explicit FaultyBoxFiles(const std::filesystem::path& dataFolder)
    {
        store::Nusk().close();
        store::Nusk().setFileSystem(files);
        nusk::nuskOpen(dataFolder);
    }
    // Boxes not yet opened: they open on the faulty files.
    FaultyBoxFiles() { store::Nusk().setFileSystem(files); }
    ~FaultyBoxFiles()
    {
        files->failWrite = {};
        store::Nusk().setFileSystem({});
    }
    FaultyBoxFiles(const FaultyBoxFiles&) = delete;
    FaultyBoxFiles& operator=(const FaultyBoxFiles&) = delete;

    // Whether the bytes hold the text, as a record's key or value is written.
    static bool holds(std::span<const std::uint8_t> bytes, std::string_view text)
    {
        const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return written.find(text) != std::string_view::npos;
    }
    // Whether the file is the box file of the box of that name ("prefs", "products").
    static bool ofBox(const std::filesystem::path& file, std::string_view box)
    {
        return file.filename() == std::string(box) + ".nusk";
    }

    std::shared_ptr<store::test::FaultyFileSystem> files
        = std::make_shared<store::test::FaultyFileSystem>();
};

} // namespace zorv::test
