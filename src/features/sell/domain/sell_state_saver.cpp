#include "features/sell/domain/sell_state_saver.h"

#include "app/async/async_error_hook.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "storage/nusk/nusk_boxes.h"

#include <QTimer>

namespace zorv {

SellStateSaver::SellStateSaver(std::function<SellState()> current, QObject* parent)
    : QObject(parent), current_(std::move(current)), clearCount_(NuskBoxes::clearCount())
{
}

SellStateSaver::~SellStateSaver()
{
    try {
        flush();
    } catch (...) {
        reportAsyncError(std::current_exception());
    }
}

bool SellStateSaver::cleared() const { return NuskBoxes::clearCount() != clearCount_; }

void SellStateSaver::schedule()
{
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        try {
            flush();
        } catch (...) {
            reportAsyncError(std::current_exception());
        }
    });
}

void SellStateSaver::flush()
{
    if (!scheduled_) {
        return;
    }
    scheduled_ = false;
    saveNow(current_());
}

void SellStateSaver::saveNow(const SellState& state)
{
    scheduled_ = false;
    if (cleared()) {
        return;
    }
    NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(state));
}

} // namespace zorv
