#pragma once

#include "features/client/data/models/client_model.h"
#include "features/common/data/models/number.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// A tab's basket: product id to quantity, in the order the products were
// added. A quantity is a whole number when set by presses and a real number
// when set through the quantity dialog; it keeps that kind when stored.
// Two baskets are equal when they hold the same ids with equal quantities,
// whatever their order.
class Basket {
public:
    using Entry = std::pair<std::int64_t, Number>;
    using const_iterator = std::vector<Entry>::const_iterator;

    Basket() = default;
    Basket(std::initializer_list<Entry> entries);

    // nullptr when the product has no line.
    const Number* find(std::int64_t productId) const;
    bool contains(std::int64_t productId) const { return find(productId) != nullptr; }
    // A new id goes to the end; an existing id keeps its position.
    void set(std::int64_t productId, Number quantity);
    // Whether there was a line to remove.
    bool remove(std::int64_t productId);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const Basket& a, const Basket& b);

private:
    std::vector<Entry> entries_;
};

// One open sale of the sell screen.
struct TabModel {
    // The tab's creation time in milliseconds since the epoch; -1 for the
    // empty tab. The payment screen takes it as the sale's start time.
    std::int64_t id = -1;
    // Shown on the tab's label; -1 for the empty tab.
    std::int64_t number = -1;
    Basket basket;
    std::optional<ClientModel> client;

    bool operator==(const TabModel&) const = default;

    // Id -1, number -1, empty basket, no client.
    static const TabModel& empty();

    // The fields a copy replaces; a field left empty keeps its value, so a
    // client cannot be removed through it. Id and number are always kept.
    struct Changes {
        std::optional<Basket> basket = std::nullopt;
        std::optional<ClientModel> client = std::nullopt;
    };
    TabModel copyWith(Changes changes) const;
};

} // namespace zorv
