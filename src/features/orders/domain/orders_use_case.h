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
    // the preference is set with the first post and cleared on every way out, and start-up
    // clears one that a stopped program left. Starters do not wait for it (startUpload).
    //
    // An accepted order is never posted again. Before each post its orders are written to the
    // preference orders_being_posted (with the flag, for the first): a refused write posts
    // nothing, so no answer is ever one the till could not have noted. When an accepted post's
    // marks cannot be stored, the till keeps them for the run (and tries the preference
    // uploaded_orders_not_marked, another file), and every later upload stores the marks
    // before it posts anything. The orders a post left noted without stored answers (marks
    // refused, no answer, a stop) are looked up by their receipt numbers at the next upload,
    // after a restart too, before anything is posted: those the back office has are marked,
    // the others go again; a search not answered posts nothing. The note is cleared once each
    // of its orders is marked. A failed write throws OrderUploadNotStored once the upload has
    // ended; a failed clear of the preferences alone does not (the run's flag stands in for it
    // until the next start). When given a report, fills it in as the upload goes; the caller
    // keeps it until the upload has ended.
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
