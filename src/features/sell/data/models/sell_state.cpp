/*
 * Builds changed copies of the sell screen's state and decides whether a new tab may be opened. A
 * state is never edited in place: callers get a new value from copyWith and keep or compare it.
 */
#include "features/sell/data/models/sell_state.h"

#include <utility>

namespace zorv {

SellState SellState::copyWith(Changes changes) const
{
    // The copy starts from every field of this state, and then only the optionals set in changes
    // overwrite it. Containers and tabs are moved out of the by-value changes.
    SellState copy = *this;
    if (changes.status) {
        copy.status = *changes.status;
    }
    if (changes.currentTab) {
        copy.currentTab = std::move(*changes.currentTab);
    }
    if (changes.currentCategory) {
        copy.currentCategory = std::move(*changes.currentCategory);
    }
    if (changes.tabs) {
        copy.tabs = std::move(*changes.tabs);
    }
    if (changes.categoryPath) {
        copy.categoryPath = std::move(*changes.categoryPath);
    }
    if (changes.toAnimateBucket) {
        copy.toAnimateBucket = *changes.toAnimateBucket;
    }
    if (changes.tabSign) {
        copy.tabSign = *changes.tabSign;
    }
    if (changes.socketMessageCount) {
        copy.socketMessageCount = *changes.socketMessageCount;
    }
    if (changes.lastAddedProductId) {
        copy.lastAddedProductId = *changes.lastAddedProductId;
    }
    if (changes.lineToShow) {
        copy.lineToShow = *changes.lineToShow;
    }
    if (changes.rows) {
        copy.rows = std::move(*changes.rows);
    }
    return copy;
}

bool SellState::isAddTabEnabled() const
{
    if (tabs.empty()) {
        return true;
    }
    // For example, three tabs with a non-empty current basket give true, while four tabs, or an
    // empty current basket, give false.
    return tabs.size() < kMaxTabs && !currentTab.basket.empty();
}

} // namespace zorv
