#pragma once

#include <cstdint>

// The stock that the sell screen's baskets took while they could not be stored. Before the sell
// screen writes a stock change, it writes its saved baskets again with the change noted beside
// them (SellStateNuskModel::stockNotes); once baskets holding the change are stored the notes
// go. A till stopped in between (the disk was full: neither the baskets nor the stock given
// back could be written) finds the notes at its next start.
namespace zorv::BasketStock {

// At start, before any screen reads the stock: each noted product whose stored stock is one
// its noted changes pass through gets back the stock the saved baskets go with; a stock since
// changed otherwise (to a value none of the changes makes) is left as it is. Then the notes are
// dropped. Throws what a write throws; what was not done is done at the next start.
void settle();

// The product's stock as settle() would leave it, for a stock read now.
double atStart(std::int64_t productId, double stock);

} // namespace zorv::BasketStock
