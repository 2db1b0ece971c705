/*
 * Fans one box subscription out to any number of argument-free listeners; the subscription is
 * taken with the first listener and dropped when the last is removed.
 */
#include "store/box/box_listenable.h"

#include <algorithm>

namespace zorv::store {

BoxListenable::ListenerId BoxListenable::addListener(std::function<void()> listener)
{
    if (!subscription_) {
        std::weak_ptr<std::vector<Entry>> weak = listeners_;
        subscription_.emplace(box_->watch([weak](const BoxEvent&) {
            if (auto list = weak.lock()) {
                // Listeners run from a copy of the list, and the weak pointer makes events
                // arriving after this object is gone do nothing.
                const std::vector<Entry> snapshot = *list;
                for (const Entry& e : snapshot) {
                    e.listener();
                }
            }
        }));
    }
    const ListenerId id = nextId_++;
    listeners_->push_back(Entry {id, std::move(listener)});
    return id;
}

void BoxListenable::removeListener(ListenerId id)
{
    auto& list = *listeners_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }),
        list.end());
    if (list.empty() && subscription_) {
        subscription_.reset();
    }
}

} // namespace zorv::store
