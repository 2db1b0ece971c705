#include "features/shift/domain/shift_records.h"

#include "features/payment/data/models/order_model.h"
#include "features/sell/domain/saved_sell_state.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <vector>

namespace zorv::ShiftRecords {

void opened(std::int64_t startedAmount, const std::string& openedBy)
{
    auto orders = NuskBoxes::getOrders();
    std::vector<store::Key> earlier;
    for (const store::Key& key : orders.keys()) {
        const auto order = orders.get(key);
        if (order && order->isUploaded) {
            earlier.push_back(key);
        }
    }
    if (!earlier.empty()) {
        orders.deleteAll(earlier);
    }
    Pref::setAll({
        {PrefKeys::currentShiftStartedAmount, startedAmount},
        {PrefKeys::currentShiftOpenedByWhom, openedBy},
        {PrefKeys::shift_opened, true},
    });
}

void closed()
{
    Pref::setAll({
        {PrefKeys::currentShiftOpenedByWhom, std::string()},
        {PrefKeys::currentShiftStartedAmount, std::int64_t {0}},
        {PrefKeys::shift_opened, false},
    });
    // A tab paid just before the program stopped is still in the saved sell screen, told from
    // an open one only by its stored sale: it is dropped there before the sales go.
    SavedSellState::forgetPaidTabs();
    NuskBoxes::getOrders().clear();
}

} // namespace zorv::ShiftRecords
