#pragma once

#include "store/box/change_notifier.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace zorv {

// Lookup tables from a product's barcode and from its packing box's barcode to the products
// that carry it, over the box "products". Built once from the box and kept current from its
// change notices, so a scanned code is found without walking every product. The lowest key of
// a code is the first match in box order (product keys are integers, in ascending order).
class ProductBarcodeIndex {
public:
    // Reads every product of the open box "products" and subscribes to its changes.
    ProductBarcodeIndex();
    ProductBarcodeIndex(const ProductBarcodeIndex&) = delete;
    ProductBarcodeIndex& operator=(const ProductBarcodeIndex&) = delete;

    // The key of the first product whose barcode is the code; failing that, of the first whose
    // packing box's barcode is. None for the empty code.
    std::optional<std::int64_t> find(const std::string& code) const;

    std::size_t size() const { return codes_.size(); }

private:
    struct Codes {
        std::string product;
        std::string box;
    };
    using Table = std::unordered_map<std::string, std::set<std::int64_t>>;

    void put(std::int64_t key, Codes codes);
    void remove(std::int64_t key);
    static void unlink(Table& table, const std::string& code, std::int64_t key);
    static std::optional<std::int64_t> lowest(const Table& table, const std::string& code);

    std::unordered_map<std::int64_t, Codes> codes_;
    Table byProduct_;
    Table byBox_;
    store::Subscription subscription_;
};

} // namespace zorv
