#pragma once

#include "features/common/data/models/id_name_model.h"
#include "features/common/data/models/json_read.h"
#include "features/common/data/models/value_label_model.h"
#include "features/payment/data/models/order_parts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// The fields an order and its child orders share. Never made by itself.
// Money is int64_t hundredths; date-times are texts.
struct BaseOrderModel {
    std::int64_t id = -1; // the back office's id; -1 for a sale of this till
    IdNameModel store;
    std::string externalId; // the order's number on the receipt
    IdNameModel cashier;
    IdNameModel cashBox;
    ValueLabelModel type; // value "sale" or "refund"
    ValueLabelModel status; // "finished" for a sale of this till
    std::int64_t totalPrice = 0;
    std::int64_t totalDiscount = 0;
    std::string startedAt;
    std::string finishedAt;
    CreatedByModel createdBy;
    std::optional<Json> updatedBy; // held as the back office sent it
    std::optional<Json> deletedBy;
    std::optional<std::int64_t> clientId;
    std::optional<std::int64_t> parentId;
    std::vector<OrderItemModel> items;
    std::vector<OrderPaymentTypeModel> payments;
    std::int64_t changeAmount = 0;
    std::string clientFullName;
    std::string createdAt;
    bool isUploaded = false;
    std::int64_t nuskId = -1; // the key in the box "orders"; -1 until stored
    std::optional<std::string> comment; // always empty in a child order

protected:
    // Every field but the comment.
    bool sameSharedFields(const BaseOrderModel& other) const;
    // The base fields from an order object, without "comment".
    static void readSharedFields(const Json& object, BaseOrderModel& into);
};

// A child order: no comment and no children of its own.
struct OrderChildModel : BaseOrderModel {
    friend bool operator==(const OrderChildModel& a, const OrderChildModel& b)
    {
        return a.sameSharedFields(b);
    }

    // Ignores "comment" and "children".
    static OrderChildModel fromJson(const Json& object);
};

// The sale record.
struct OrderModel : BaseOrderModel {
    std::vector<OrderChildModel> children;

    friend bool operator==(const OrderModel& a, const OrderModel& b)
    {
        return a.sameSharedFields(b) && a.comment == b.comment && a.children == b.children;
    }

    static OrderModel fromJson(const Json& object);

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<std::int64_t> nuskId = std::nullopt;
        std::optional<bool> isUploaded = std::nullopt;
    };
    OrderModel copyWith(Changes changes) const;

    // The upload object; reads the preference current_store_id at each call.
    Json toApi() const;

    // The sum of every payment of kind "cash", "card" or "cashback" (the kind
    // text matched exactly); 0 when there is none. Every payment of the kind
    // counts, not only the first: a sale paid Karta 300 and Payme 500, both of
    // kind "card", took 800 by card, and the X and Z reports total these
    // figures. Refused with std::overflow_error when the sum does not fit.
    std::int64_t getCashAmount() const;
    std::int64_t getCardAmount() const;
    std::int64_t getCashbackAmount() const;
    std::int64_t amountOfKind(const std::string& kind) const;
};

} // namespace zorv
