/*
 * Implements SellStateSaver on one Coalescer whose callback saves current_() through saveNow.
 * schedule, flush and saveNow all act on that Coalescer, so a direct save cancels a pending one.
 * The clear count taken at construction decides whether writes still reach the box.
 */
#include "features/sell/domain/sell_state_saver.h"

#include "app/async/async_error_hook.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "storage/nusk/nusk_boxes.h"

namespace zorv {

SellStateSaver::SellStateSaver(std::function<SellState()> current, QObject* parent)
    : QObject(parent)
    , current_(std::move(current))
    , clearCount_(NuskBoxes::clearCount())
    , write_([this] {
        try {
            saveNow(current_());
        } catch (const std::exception& e) {
            // Without an onFailed handler, the error is rethrown out of the scheduled write.
            if (!onFailed) {
                throw;
            }
            onFailed(e);
        }
    })
{ }

SellStateSaver::~SellStateSaver()
{
    try {
        // Flushing here still stores a change scheduled just before destruction; the destructor
        // must not throw, so a failure is reported instead.
        flush();
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
}

bool SellStateSaver::cleared() const
{
    return NuskBoxes::clearCount() != clearCount_;
}

void SellStateSaver::schedule()
{
    write_.schedule();
}

void SellStateSaver::flush()
{
    write_.runNow();
}

void SellStateSaver::noteStock(const SellState& stored, const StockNotes& notes)
{
    if (!cleared()) {
        NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(stored, notes));
    }
}

void SellStateSaver::saveNow(const SellState& state)
{
    // Cancelled first, so a write that is already scheduled does not store the same state a second
    // time.
    write_.cancel();
    if (!cleared()) {
        NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(state));
    }
    if (onSaved) {
        onSaved(state);
    }
}

} // namespace zorv
