/*
 * Puts back, at start, the stock noted beside the saved baskets. settled() holds the test both
 * callers share; settle() applies it to the stored products and then clears the notes, while
 * atStart() gives the same answer for one product without writing.
 */
#include "storage/nusk/basket_stock.h"

#include "features/common/data/models/money.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "storage/nusk/nusk_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zorv::BasketStock {

namespace {

// The stock the saved baskets go with, when the stock is one the noted changes pass through.
std::optional<std::int64_t> settled(const std::vector<std::int64_t>& values, double stock)
{
    if (values.empty() || std::isnan(stock)) {
        return std::nullopt;
    }
    const std::int64_t now = quantityInThousandths(Number(stock));
    if (std::find(values.begin(), values.end(), now) == values.end()) {
        return std::nullopt;
    }
    // The first note is the stock returned. With notes {5000, 3000, 2000} and a stock that
    // converts to 3000, the result is 5000; a stock matching no note gives nothing.
    return values.front();
}

} // namespace

void settle()
{
    auto saved = NuskBoxes::getSellState().get(0);
    if (!saved || saved->stockNotes.empty()) {
        return;
    }
    for (const auto& [productId, values] : saved->stockNotes) {
        const auto product = NuskBoxes::getProducts().get(productId);
        if (!product) {
            continue;
        }
        const auto back = settled(values, product->productStore.stock);
        const std::int64_t now = quantityInThousandths(Number(product->productStore.stock));
        // The stock moves by the difference only, in the direction of the settled value: back 5000
        // and now 3000 pass true and 2000 converted back by fromThousandths.
        if (back && *back != now) {
            product->updateStock(*back > now, Number(fromThousandths(std::abs(*back - now))));
        }
    }
    // The notes go for every product, even ones not found or not settled; if put throws, the
    // stored notes stay and the next start tries again.
    saved->stockNotes.clear();
    NuskBoxes::getSellState().put(0, *saved);
}

double atStart(std::int64_t productId, double stock)
{
    const auto saved = NuskBoxes::getSellState().get(0);
    if (!saved) {
        return stock;
    }
    const auto notes = saved->stockNotes.find(productId);
    if (notes == saved->stockNotes.end()) {
        return stock;
    }
    const auto back = settled(notes->second, stock);
    return back ? fromThousandths(*back) : stock;
}

} // namespace zorv::BasketStock
