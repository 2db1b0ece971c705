#pragma once

#include "features/payment/data/models/order_model.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <vector>

namespace zorv {

// The upload of unsent orders to the back office.
class OrdersUseCase {
public:
    static constexpr std::size_t batchSize = 10;
    // Where each batch is posted, a JSON array of upload forms (OrderModel::toApi).
    static constexpr const char* uploadPath = "orders/bulk-create";

    // Sends every order of the box "orders" not uploaded yet, oldest first, in posts of
    // batchSize, and marks each order of an accepted post as uploaded (one write per post).
    // Stops at the first refused post: it and every later order stay unsent. Returns at once
    // while another upload runs (preference isSendOrdersInProgress); the flag is cleared on
    // every way out, and start-up clears one that a stopped program left. Starters do not
    // wait for it (spawn).
    static QCoro::Task<> sendUnsentOrders();

    // The unsent orders in key order.
    static std::vector<OrderModel> unsentOrders();
};

} // namespace zorv
