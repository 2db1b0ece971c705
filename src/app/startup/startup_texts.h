#pragma once

// What the start-up tells the cashier before the first screen: the notice
// after damaged box files were repaired, and the refusal when the data cannot
// be opened. Both come in Uzbek and in Russian at once: the language setting
// is stored in the very data they are about.

#include "storage/nusk/storage_failure.h"
#include "store/backend/box_repair.h"

#include <QString>

#include <filesystem>
#include <optional>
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

// Why start-up stopped: the box it could not open (or, `writing`, whose start-up entries it
// could not write), the common cause, and the data folder.
struct StartupRefusal {
    nusk::StorageFailure failure = nusk::StorageFailure::other;
    std::string boxName = {}; // empty when no box is known
    std::filesystem::path dataFolder = {};
    bool writing = false;
    // What stands where a file or a folder of the box should be, when something does.
    std::optional<nusk::PathInTheWay> inTheWay = {};
};

// What went wrong in plain words, and what to do next.
BilingualText startupRefusalText(const StartupRefusal& refusal);

// One line for standard error with the whole of one repair.
std::string repairLogLine(const store::BoxRepair& repair);

} // namespace zorv
