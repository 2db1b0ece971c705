#pragma once

// The data folder of a large shop, written through the till's own storage layer and records:
// 100 000 products, 1 000 categories, 10 000 clients, 10 000 stored orders of the open shift,
// the employees and the payment types of the cash box, and the preferences of a signed-in
// till with its shift open (start-up shows the access screen, an accepted PIN the sell
// screen). It is made once and kept under the build folder; a later run reuses it. Beside it,
// an SQLite file holds the same records as rows of the same encoded bytes, for the benchmarks
// that measure the same work done with SQLite.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

namespace zorv::bench {

inline constexpr int kShopProducts = 100000;
inline constexpr int kShopCategories = 1000;
inline constexpr int kShopClients = 10000;
inline constexpr int kShopOrders = 10000;

// The seeded data folder (the folder holding one folder per box). Seeds it on first use, with
// the store's root closed afterwards.
const std::filesystem::path& largeShopFolder();
// The SQLite file with the same products, categories, clients and orders: one table per
// box, (k INTEGER PRIMARY KEY, v BLOB), products with their barcode and name as indexed
// columns besides.
const std::filesystem::path& largeShopSqlite();

// Copies the seeded data folder to `to` (which must not exist), so a benchmark that writes
// leaves the seeded one as it is.
void copyLargeShop(const std::filesystem::path& to);

// The barcode and the name of product `id` (0 <= id < kShopProducts).
std::string shopBarcode(std::int64_t id);
std::string shopProductName(std::int64_t id);

// A folder of its own under the system's temporary folder, removed with its contents when
// the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Lets the root deliver change events from the Qt event loop, as start-up does, and closes
// whatever an earlier benchmark left open on it.
void resetStoreRoot();

} // namespace zorv::bench
