/*
 * Builds and maintains ProductBarcodeIndex's tables. build() scans the products box once into
 * byKey_ and two sorted (hash, key) tables. find() hashes a code and binary-searches the product
 * table before the box table. changed() compares each box notice with the recorded hashes to
 * decide whether a rebuild is needed. current_ is the shared flag: markStale clears it and
 * schedules a coalesced rebuild, and build() does nothing while it is set.
 */
#include "features/sell/domain/product_barcode_index.h"

#include "features/sell/data/models/product_model.h"
#include "storage/nusk/nusk_boxes.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace zorv {

std::uint64_t ProductBarcodeIndex::hashOf(const std::string& code)
{
    // 0 marks "no code" in Codes and Link, so a real code whose hash is 0 is moved to 1.
    if (code.empty()) {
        return 0;
    }
    const std::uint64_t h = std::hash<std::string> {}(code);
    return h == 0 ? 1 : h;
}

void ProductBarcodeIndex::build()
{
    if (current_) {
        return;
    }
    auto box = NuskBoxes::getProducts();
    byKey_.clear();
    byProduct_.clear();
    byBox_.clear();
    byKey_.reserve(box.length());
    byProduct_.reserve(box.length());
    for (auto it = box.values().begin(), end = box.values().end(); it != end; ++it) {
        // Only integer keys are indexed, which keeps byKey_ in ascending key order for the binary
        // search in changed().
        if (!it.key().isInt()) {
            continue;
        }
        const Codes codes {it.key().asInt(), hashOf(it->barcode), hashOf(it->box->barcode)};
        byKey_.push_back(codes);
        if (codes.product != 0) {
            byProduct_.push_back({codes.product, codes.key});
        }
        if (codes.box != 0) {
            byBox_.push_back({codes.box, codes.key});
        }
    }
    // Integer keys come in ascending order from the box.
    std::sort(byProduct_.begin(), byProduct_.end());
    std::sort(byBox_.begin(), byBox_.end());
    // The box is watched only once; later rebuilds reuse the same subscription.
    if (!subscription_.active()) {
        subscription_ = box.watch([this](const store::BoxEvent& event) { changed(event); });
    }
    current_ = true;
}

void ProductBarcodeIndex::changed(const store::BoxEvent& event)
{
    // While the tables are stale, notices are ignored, since the coming rebuild reads the whole
    // box anyway.
    if (!current_ || !event.key.isInt()) {
        return;
    }
    const std::int64_t key = event.key.asInt();
    const auto at = std::lower_bound(byKey_.begin(), byKey_.end(), key,
        [](const Codes& c, std::int64_t k) { return c.key < k; });
    const bool known = at != byKey_.end() && at->key == key;
    if (event.deleted()) {
        if (known) {
            markStale();
        }
        return;
    }
    const auto& product = event.value->as<ProductModel>();
    // Only a new key, a known key deleted, or a changed product or box barcode marks the tables
    // stale; a write that keeps both codes leaves them current.
    if (!known || at->product != hashOf(product.barcode)
        || at->box != hashOf(product.box->barcode)) {
        markStale();
    }
}

void ProductBarcodeIndex::markStale()
{
    current_ = false;
    // A sync changes many products in one go: the tables are made once, after its notices.
    rebuildLater_.schedule();
}

std::optional<std::int64_t> ProductBarcodeIndex::first(
    const std::vector<Link>& table, std::uint64_t code)
{
    // Pairing the code with the smallest key makes lower_bound land on the lowest key among equal
    // hashes, which is the first product in box order.
    const Link probe {code, std::numeric_limits<std::int64_t>::min()};
    const auto it = std::lower_bound(table.begin(), table.end(), probe);
    if (it == table.end() || it->code != code) {
        return std::nullopt;
    }
    return it->key;
}

std::optional<std::int64_t> ProductBarcodeIndex::find(const std::string& code)
{
    const std::uint64_t h = hashOf(code);
    if (h == 0) {
        return std::nullopt;
    }
    // Called after the empty-code check, so an empty code never loads the box; when the tables are
    // current this returns at once.
    build();
    if (auto key = first(byProduct_, h)) {
        return key;
    }
    return first(byBox_, h);
}

} // namespace zorv
