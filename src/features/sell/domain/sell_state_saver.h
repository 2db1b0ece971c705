#pragma once

#include "app/async/coalescer.h"
#include "features/sell/data/models/sell_state.h"
#include "features/sell/data/models/sell_state_nusk_model.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>

namespace zorv {

// Writes the sell screen's state under key 0 of the box "sell_state": on request at once, or
// coalesced (at most one write per turn of the event loop, of the state current when it runs).
// Once the stored data were cleared after this saver was made it writes nothing more, so a
// cleared till never finds old baskets. A failed scheduled write goes to onFailed (to the
// asynchronous error hook without one); the next change writes again. onSaved hears of each
// state once it is stored (or needs no storing, the data being cleared).
class SellStateSaver : public QObject {
    Q_OBJECT
public:
    explicit SellStateSaver(std::function<SellState()> current, QObject* parent = nullptr);
    ~SellStateSaver() override;

    // Writes the current state in a later turn of the event loop.
    void schedule();
    // Writes the state now (and drops a scheduled write); throws what the write throws.
    void saveNow(const SellState& state);
    // Writes a scheduled state now, if any.
    void flush();
    // Writes the stored state again with the stock changes about to be written noted beside
    // it, before they are written (a start gives back what they took while no baskets holding
    // them were stored); leaves a scheduled write scheduled and tells onSaved nothing. Throws
    // what the write throws.
    void noteStock(const SellState& stored, const StockNotes& notes);

    bool isScheduled() const { return write_.isScheduled(); }
    std::function<void(const SellState&)> onSaved;
    std::function<void(const std::exception&)> onFailed;
    bool cleared() const;

private:
    std::function<SellState()> current_;
    std::uint64_t clearCount_;
    Coalescer write_;
};

} // namespace zorv
