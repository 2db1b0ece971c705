/*
 * Converts between the live sell state and the record saved in the store.
 */
#include "features/sell/data/models/sell_state_nusk_model.h"

namespace zorv {

// The nine saved fields are copied and the notes are moved in. lineToShow and rows are not saved.
SellStateNuskModel SellStateNuskModel::fromState(const SellState& state, StockNotes notes)
{
    return SellStateNuskModel {
        .status = state.status,
        .currentTab = state.currentTab,
        .currentCategory = state.currentCategory,
        .tabs = state.tabs,
        .categoryPath = state.categoryPath,
        .toAnimateBucket = state.toAnimateBucket,
        .tabSign = state.tabSign,
        .socketMessageCount = state.socketMessageCount,
        .lastAddedProductId = state.lastAddedProductId,
        .stockNotes = std::move(notes),
    };
}

// stockNotes are dropped, and lineToShow and rows take their defaults, so rows stay empty until
// the controller reads the basket again.
SellState SellStateNuskModel::toSellState() const
{
    return SellState {
        .status = status,
        .currentTab = currentTab,
        .currentCategory = currentCategory,
        .tabs = tabs,
        .categoryPath = categoryPath,
        .toAnimateBucket = toAnimateBucket,
        .tabSign = tabSign,
        .socketMessageCount = socketMessageCount,
        .lastAddedProductId = lastAddedProductId,
    };
}

} // namespace zorv
