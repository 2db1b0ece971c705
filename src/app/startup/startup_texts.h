#pragma once

// What the start-up tells the cashier before the first screen: the notice
// after damaged box files were repaired, and the refusal when the data cannot
// be opened. Both come in Uzbek and in Russian at once: the language setting
// is stored in the very data they are about.

#include "storage/nusk/storage_failure.h"
#include "store/backend/box_repair.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace zorv {

struct BilingualText {
    QString uz;
    QString ru;
};

// A box as the cashier knows it: "Buyurtmalar" / "Заказы" for "orders".
BilingualText boxTitle(const std::string& boxName);

// Which boxes were repaired, how many records each kept and set aside, where
// the damaged bytes are kept, and that a lost deletion may bring a record back.
BilingualText repairNoticeText(const std::vector<store::BoxRepair>& repairs);

// What went wrong in plain words, and what to do next.
BilingualText startupRefusalText(nusk::StorageFailure failure, const std::string& boxName,
    const std::filesystem::path& dataFolder);

// One line for standard error with the whole of one repair.
std::string repairLogLine(const store::BoxRepair& repair);

} // namespace zorv
