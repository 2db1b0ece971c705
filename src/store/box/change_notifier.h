#pragma once

#include "store/binary/key.h"
#include "store/binary/value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace zorv::store {

// Hands a task to the event loop: it must run later, after the current call
// has returned, in the order posted.
using PostFn = std::function<void(std::function<void()>)>;

// One change of a box: the key and its new value, empty when it was deleted.
struct BoxEvent {
    Key key;
    std::optional<Value> value;

    bool deleted() const noexcept { return !value.has_value(); }
    friend bool operator==(const BoxEvent&, const BoxEvent&) = default;
};

using BoxEventListener = std::function<void(const BoxEvent&)>;

// A listener's registration; cancels it when cancelled or destroyed.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel)
        : cancel_(std::move(cancel))
    { } // NOLINT
    Subscription(Subscription&& other) noexcept
        : cancel_(std::exchange(other.cancel_, {}))
    { }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel()
    {
        if (auto c = std::exchange(cancel_, {})) {
            c();
        }
    }
    bool active() const noexcept { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// Broadcasts box events through `post`: a listener gets each event after the
// operation that caused it has returned, in emission order, if it was
// subscribed when the event was emitted and still is when it is delivered.
// Events emitted while nobody listens are dropped.
class ChangeNotifier {
public:
    explicit ChangeNotifier(PostFn post);
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    void notify(const Key& key, const std::optional<Value>& value);
    Subscription watch(BoxEventListener listener);
    // No further events or listeners; events already posted are still delivered.
    void close();
    bool hasListeners() const noexcept { return !state_->listeners.empty(); }

private:
    struct State {
        std::map<std::uint64_t, std::shared_ptr<BoxEventListener>> listeners;
        std::uint64_t nextId = 1;
        bool closed = false;
    };

    PostFn post_;
    std::shared_ptr<State> state_;
};

} // namespace zorv::store
