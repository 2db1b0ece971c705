#include "features/sell/domain/saved_sell_state.h"

#include "app/async/async_error_hook.h"
#include "features/payment/data/models/order_model.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "storage/nusk/nusk_boxes.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <set>

namespace zorv::SavedSellState {

namespace {

// The start time of a stored order in milliseconds since the epoch (its local ISO-8601 text).
std::optional<std::int64_t> startedAtMs(const std::string& startedAt)
{
    const QDateTime time
        = QDateTime::fromString(QString::fromStdString(startedAt), Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time.toMSecsSinceEpoch();
}

bool hasTab(const std::vector<TabModel>& tabs, std::int64_t id)
{
    return std::any_of(
        tabs.begin(), tabs.end(), [id](const TabModel& tab) { return tab.id == id; });
}

} // namespace

std::optional<SellState> restored()
{
    const auto saved = NuskBoxes::getSellState().get(0);
    if (!saved) {
        return std::nullopt;
    }
    return withoutPaidTabs(saved->toSellState());
}

SellState withoutPaidTabs(SellState state)
{
    if (state.tabs.empty()) {
        return state;
    }
    // A tab paid just before the program stopped is stored as an order whose start time is the
    // tab's id; it must not come back for sale.
    std::set<std::int64_t> paid;
    try {
        for (const OrderModel& order : NuskBoxes::getOrders().values()) {
            if (const auto ms = startedAtMs(order.startedAt)) {
                paid.insert(*ms);
            }
        }
    } catch (...) {
        // Orders that cannot be read leave the tabs as saved; the screen still opens.
        reportAsyncError(std::current_exception());
    }
    std::vector<TabModel> open;
    for (const TabModel& tab : state.tabs) {
        if (!paid.contains(tab.id)) {
            open.push_back(tab);
        }
    }
    if (open.size() == state.tabs.size()) {
        return state;
    }
    if (open.empty()) {
        return state.copyWith({.currentTab = TabModel::empty(), .tabs = open, .tabSign = 0});
    }
    const bool currentOpen = hasTab(open, state.currentTab.id);
    return state.copyWith(
        {.currentTab = currentOpen ? state.currentTab : open.back(), .tabs = open});
}

void forgetPaidTabs()
{
    const auto saved = NuskBoxes::getSellState().get(0);
    if (!saved) {
        return;
    }
    const auto open = restored();
    if (open && *open != saved->toSellState()) {
        NuskBoxes::getSellState().put(0, SellStateNuskModel::fromState(*open, saved->stockNotes));
    }
}

} // namespace zorv::SavedSellState
