#pragma once

#include "store/binary/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

// Preference entries written together (Pref::setAll).
using PrefEntries = std::vector<std::pair<std::string, store::Value>>;

struct StoreSettingsModel {
    std::int64_t numberA = 0;
    std::string textA;
    std::string textB;
    bool flagA = true;

    bool operator==(const StoreSettingsModel&) const = default;
};

struct CoordinatesModel {
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const CoordinatesModel&) const = default;
};

// The store chosen at sign-in. Not stored: `toPref` keeps what the rest of the
// till needs in the preferences.
struct StoreModel {
    std::int64_t id = -1;
    std::optional<std::string> name = std::string();
    std::string textA;
    std::string textB;
    StoreSettingsModel settings;
    CoordinatesModel coordinates;
    std::string textC;
    std::string textD;
    std::string textE;

    bool operator==(const StoreModel&) const = default;

    static const StoreModel& empty();

    std::string toString() const { return "Store"; }
    // The sample store; the receiver's fields play no part.
    StoreModel getMock() const;
    // "current_store_name", "current_store_id", "storeAddress" (empty),
    // "ofd_token" (empty) and "isNegativeSold" (true).
    PrefEntries prefEntries() const;
    // Writes them in one write: all, or (when it fails) none.
    void toPref() const;
};

} // namespace zorv
