/*
 * Queues box events through the post function and delivers each one to listeners registered at
 * emission that still are at delivery. Listeners live in a shared state that posted tasks and
 * subscriptions reach only by weak pointer.
 */
#include "store/box/change_notifier.h"

#include <vector>

namespace zorv::store {

ChangeNotifier::ChangeNotifier(PostFn post)
    : post_(std::move(post))
    , state_(std::make_shared<State>())
{ }

void ChangeNotifier::notify(const Key& key, const std::optional<Value>& value)
{
    if (state_->closed || state_->listeners.empty()) {
        return;
    }
    // Only ids are captured, so a listener cancelled before delivery is not found and is skipped.
    std::vector<std::uint64_t> ids;
    ids.reserve(state_->listeners.size());
    for (const auto& [id, listener] : state_->listeners) {
        ids.push_back(id);
    }
    std::weak_ptr<State> weak = state_;
    post_([weak, ids = std::move(ids), event = BoxEvent {key, value}]() {
        for (std::uint64_t id : ids) {
            // Locking per listener keeps the state alive during each call; a notifier already
            // destroyed ends the delivery.
            auto state = weak.lock();
            if (!state) {
                return;
            }
            auto it = state->listeners.find(id);
            if (it == state->listeners.end()) {
                continue;
            }
            // Keep the listener alive while it runs: it may cancel itself.
            std::shared_ptr<BoxEventListener> listener = it->second;
            (*listener)(event);
        }
    });
}

Subscription ChangeNotifier::watch(BoxEventListener listener)
{
    if (state_->closed) {
        return {};
    }
    const std::uint64_t id = state_->nextId++;
    state_->listeners.emplace(id, std::make_shared<BoxEventListener>(std::move(listener)));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id]() {
        if (auto state = weak.lock()) {
            state->listeners.erase(id);
        }
    });
}

void ChangeNotifier::close()
{
    state_->closed = true;
}

} // namespace zorv::store
