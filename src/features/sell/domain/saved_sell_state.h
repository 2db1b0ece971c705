#pragma once

#include "features/sell/data/models/sell_state.h"

#include <optional>

// The sell screen's state as SellStateSaver left it under key 0 of the box "sell_state", read
// back without the tabs whose sale is already stored.
namespace zorv::SavedSellState {

// The saved state without the tabs already paid: a tab whose id is the start time of a stored
// order is dropped. None without an entry.
std::optional<SellState> restored();
// The state without the tabs already paid, by the same rule.
SellState withoutPaidTabs(SellState state);
// Saves the screen again without the tabs whose sale is stored, so that they stay paid once
// the stored sales are emptied (closing the shift does); nothing when none is saved.
void forgetPaidTabs();

} // namespace zorv::SavedSellState
