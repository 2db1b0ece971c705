/*
 * Implements the ordered basket of product quantities and the tab that holds it. Lookups scan the
 * entries linearly. set is the only way a line is added, which keeps each id to a single entry.
 */
#include "features/sell/data/models/tab_model.h"

#include <algorithm>

namespace zorv {

Basket::Basket(std::initializer_list<Entry> entries)
{
    // Because set is used, a repeated id keeps its first position and its last quantity: {{5, 1},
    // {5, 3}} gives one line of 3.
    for (const auto& [id, quantity] : entries) {
        set(id, quantity);
    }
}

const Number* Basket::find(std::int64_t productId) const
{
    const auto it = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == productId; });
    return it == entries_.end() ? nullptr : &it->second;
}

void Basket::set(std::int64_t productId, Number quantity)
{
    for (auto& entry : entries_) {
        if (entry.first == productId) {
            entry.second = quantity;
            return;
        }
    }
    entries_.emplace_back(productId, quantity);
}

bool Basket::remove(std::int64_t productId)
{
    const auto it = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == productId; });
    if (it == entries_.end()) {
        return false;
    }
    // erase keeps the other entries in their added order.
    entries_.erase(it);
    return true;
}

bool operator==(const Basket& a, const Basket& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // Ids are unique within a basket, so equal sizes and every entry of `a`
    // found in `b` means the same entries.
    return std::all_of(a.begin(), a.end(), [&](const Basket::Entry& e) {
        const Number* other = b.find(e.first);
        return other != nullptr && *other == e.second;
    });
}

const TabModel& TabModel::empty()
{
    // A function-local static is built once, on the first call, and every caller gets a reference
    // to that same object.
    static const TabModel tab;
    return tab;
}

TabModel TabModel::copyWith(Changes changes) const
{
    TabModel copy = *this;
    if (changes.basket) {
        copy.basket = std::move(*changes.basket);
    }
    if (changes.client) {
        copy.client = std::move(changes.client);
    }
    return copy;
}

} // namespace zorv
