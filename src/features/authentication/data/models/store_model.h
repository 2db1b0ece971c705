#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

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
    // Writes "current_store_name", "current_store_id", "storeAddress",
    // "ofd_token" and "isNegativeSold", in this order. Every write is
    // attempted; the first failure is rethrown after the others.
    void toPref() const;
};

} // namespace zorv
