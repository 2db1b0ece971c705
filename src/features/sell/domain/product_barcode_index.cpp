#include "features/sell/domain/product_barcode_index.h"

#include "features/sell/data/models/product_model.h"
#include "storage/nusk/nusk_boxes.h"

namespace zorv {

ProductBarcodeIndex::ProductBarcodeIndex()
{
    auto box = NuskBoxes::getProducts();
    codes_.reserve(box.length());
    for (auto it = box.values().begin(), end = box.values().end(); it != end; ++it) {
        if (it.key().isInt()) {
            put(it.key().asInt(), {it->barcode, it->box->barcode});
        }
    }
    subscription_ = box.watch([this](const store::BoxEvent& event) {
        if (!event.key.isInt()) {
            return;
        }
        const std::int64_t key = event.key.asInt();
        if (event.deleted()) {
            remove(key);
            return;
        }
        const auto& product = event.value->as<ProductModel>();
        put(key, {product.barcode, product.box->barcode});
    });
}

void ProductBarcodeIndex::put(std::int64_t key, Codes codes)
{
    auto& entry = codes_[key];
    if (entry.product != codes.product) {
        unlink(byProduct_, entry.product, key);
        if (!codes.product.empty()) {
            byProduct_[codes.product].insert(key);
        }
    }
    if (entry.box != codes.box) {
        unlink(byBox_, entry.box, key);
        if (!codes.box.empty()) {
            byBox_[codes.box].insert(key);
        }
    }
    entry = std::move(codes);
}

void ProductBarcodeIndex::remove(std::int64_t key)
{
    const auto it = codes_.find(key);
    if (it == codes_.end()) {
        return;
    }
    unlink(byProduct_, it->second.product, key);
    unlink(byBox_, it->second.box, key);
    codes_.erase(it);
}

void ProductBarcodeIndex::unlink(Table& table, const std::string& code, std::int64_t key)
{
    const auto it = table.find(code);
    if (it == table.end()) {
        return;
    }
    it->second.erase(key);
    if (it->second.empty()) {
        table.erase(it);
    }
}

std::optional<std::int64_t> ProductBarcodeIndex::lowest(const Table& table, const std::string& code)
{
    const auto it = table.find(code);
    if (it == table.end() || it->second.empty()) {
        return std::nullopt;
    }
    return *it->second.begin();
}

std::optional<std::int64_t> ProductBarcodeIndex::find(const std::string& code) const
{
    if (code.empty()) {
        return std::nullopt;
    }
    if (auto key = lowest(byProduct_, code)) {
        return key;
    }
    return lowest(byBox_, code);
}

} // namespace zorv
