#pragma once

#include "store/box/box_impl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv::store {

// A change notifier over one box: every change of the box calls each
// listener once, in the order they were added, without arguments. It holds
// one subscription while it has listeners. A listener must not add or remove
// listeners of the same object while it is being called.
class BoxListenable {
public:
    using ListenerId = std::uint64_t;

    explicit BoxListenable(std::shared_ptr<BoxBaseImpl> box)
        : box_(std::move(box))
    { }

    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);
    bool hasSubscription() const noexcept { return subscription_.has_value(); }
    // The box listened to.
    const std::shared_ptr<BoxBaseImpl>& value() const noexcept { return box_; }

private:
    struct Entry {
        ListenerId id;
        std::function<void()> listener;
    };

    std::shared_ptr<BoxBaseImpl> box_;
    std::shared_ptr<std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
    std::optional<Subscription> subscription_;
    ListenerId nextId_ = 1;
};

} // namespace zorv::store
