#pragma once

#include "features/common/data/models/response_model.h"
#include "features/payment/data/models/order_model.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zorv {

// A write of the upload failed. `told` is what the cashier reads, in the screen's language;
// the till keeps whatever it needs to finish the upload at the next one.
class OrderUploadNotStored : public std::runtime_error {
public:
    OrderUploadNotStored(const std::exception& cause, QString told)
        : std::runtime_error(cause.what())
        , told(std::move(told))
    { }
    QString told;
};

// What one upload did, for the one who asked for it and waits to tell it.
struct UploadReport {
    // Another upload was running: this one posted nothing.
    bool alreadyRunning = false;
    // The orders the back office accepted in this upload.
    std::size_t sent = 0;
    // The reply of the post refused; it and every later order stay unsent.
    std::optional<ResponseModel> refused;
};

// The upload of unsent orders to the back office.
class OrdersUseCase {
public:
    static constexpr std::size_t batchSize = 10;
    // Where each batch is posted, a JSON array of upload forms (OrderModel::toApi).
    static constexpr const char* uploadPath = "orders/bulk-create";

    // Sends every order of the box "orders" not uploaded yet, oldest first, in posts of
    // batchSize, and marks each order of an accepted post as uploaded (one write per post).
    // Stops at the first refused post: it and every later order stay unsent. Returns at once
    // while another upload runs (preference isSendOrdersInProgress, and the run's own flag);
    // the preference is cleared on every way out, and start-up clears one that a stopped
    // program left. Starters do not wait for it (startUpload).
    //
    // An accepted order is never posted again: when its mark cannot be stored, the till keeps
    // it for the run and writes it to the preference uploaded_orders_not_marked (another file),
    // and every later upload, after a restart too, stores the mark before it posts anything.
    // Only when both writes fail and the till is stopped before a later upload could store
    // either would the order be sent again; the cashier was told then. A failed write throws
    // OrderUploadNotStored once the upload has ended; a failed clear of the preference alone
    // does not (the run's flag stands in for it until the next start). When given a report,
    // fills it in as the upload goes; the caller keeps it until the upload has ended.
    static QCoro::Task<> sendUnsentOrders(UploadReport* report = nullptr);

    // Starts sendUnsentOrders without waiting for it; a write it could not store is told to
    // the cashier in a message over the screen on top.
    static void startUpload();

    // The unsent orders in key order.
    static std::vector<OrderModel> unsentOrders();
    // How many stored orders are unsent.
    static std::size_t unsentCount();
};

} // namespace zorv
