#pragma once

// What the till keeps of its shift once the back office has opened or closed it, written in
// an order that leaves, whatever write fails, a state the next start handles. Both throw what
// the failed write throws.

#include <cstdint>
#include <string>

namespace zorv::ShiftRecords {

// The back office opened the shift. First the sales left by an earlier shift whose close could
// not empty the box go (closing requires them all sent, so only sent ones are dropped); then
// the starting cash, who opened it and "shift_opened" true, in one write of the preferences:
// the shift is open with its figures, or not open at all.
void opened(std::int64_t startedAmount, const std::string& openedBy);

// The back office closed the shift. First, in one write, "shift_opened" false with the opener
// and the starting cash cleared, so the till never sells in a shift that is closed; then the
// saved sell screen's paid tabs and the stored sales. A failure after the first write leaves a
// closed shift whose sent sales are still stored: a second try from the close page finishes
// it, and the next opening drops them.
void closed();

} // namespace zorv::ShiftRecords
