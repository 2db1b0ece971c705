#pragma once

// What the till keeps of its shift once the back office has opened or closed it, written in
// an order that leaves, whatever write fails, a state the next try or the next start handles.
//
// Each request is noted before the back office is asked (openingAtBackOffice, askingToClose):
// a disk that refuses the note stops the request before it goes, so a shift the back office
// opened or closed is never one the till may forget. What the back office did is noted again
// between its answer and the till's record of it (closedAtBackOffice): in the preferences, and
// in memory for this opening of the preferences when that write fails. While a note stands,
// the till asks the back office nothing more for that shift: the next try only records it. So
// a way back from the failure view, or a restart, never opens or closes a shift twice, and the
// till never sells in a shift the back office has closed.

#include <cstdint>
#include <optional>
#include <string>

namespace zorv::ShiftRecords {

// The back office is about to be asked to open a shift with that starting cash (hundredths):
// from here on the shift counts as opened there. Throws what the failed write throws; then
// the back office must not be asked.
void openingAtBackOffice(std::int64_t startedAmount);
// The back office answered that it did not open the shift noted before. Never throws: a failed
// write is logged and, until the preferences are opened again, the note counts as cleared.
void notOpenedAtBackOffice();
// The starting cash of a shift the back office opened (or was asked to open, its answer not
// recorded) and the till has not recorded yet.
std::optional<std::int64_t> openedAtBackOfficeWith();

// Before the till asks the back office to close the open shift: notes that it asks, so that an
// answer the till cannot store (a full disk, a stop) never leads it to ask a second time; the
// shift counts as closed at the back office until a refusal is noted. Throws what the failed
// write throws: then the till must not ask.
void askingToClose();
// The back office refused the close: the note of the request is cleared (in memory for this
// opening of the preferences when that write fails), and the till may ask again.
void closeRefused();

// The back office closed the open shift; the note of the request is cleared with it. Never
// throws, as above.
void closedAtBackOffice();
// Whether the back office closed the shift, or may have (asked, no refusal noted), and the till
// has not recorded it yet.
bool isClosedAtBackOffice();

// Whether the cashier may sell: a shift is open and the back office has not closed it.
bool openForSale();

// Whether a shift counts as open for what must wait for its close (the cache clearing): one is
// open, or the back office opened one the till has not recorded yet.
bool openOrOpenedAtBackOffice();

// Records what the back office did that the till has not recorded yet, as opened() or closed()
// would, without asking the back office (the access screen does it as it opens: after a
// restart, or on the way back from a failure view). A failed write is logged and the notes
// stay for the next try.
void finishUnrecorded();

// The back office opened the shift. First what an earlier shift left behind goes (a close that
// could not finish: its paid tabs in the saved sell screen, and its sales, which closing
// requires all sent, so only sent ones are dropped, the receipt counter first brought up to the
// latest of them); then the starting cash, who opened it and
// "shift_opened" true, in one write of the preferences that also clears both notes (a close
// noted before is over with it): the shift is open with its figures, or not open at all.
// Throws what the failed write throws.
void opened(std::int64_t startedAmount, const std::string& openedBy);

// The back office closed the shift. First, in one write, "shift_opened" false with the opener
// and the starting cash cleared, the note of the close cleared and the receipt counter brought
// up to the latest sale (which goes with the sales), so the till never sells in a
// shift that is closed; then the saved sell screen's paid tabs and the stored sales. A failure
// after the first write leaves a closed shift whose sent sales are still stored: a second try from
// the close page finishes it (with "shift_opened" false there is nothing to ask the back
// office), and the next opening drops them. Throws what the failed write throws.
void closed();

} // namespace zorv::ShiftRecords
