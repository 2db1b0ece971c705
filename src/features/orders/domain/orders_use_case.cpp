#include "features/orders/domain/orders_use_case.h"

#include "app/api/api_provider.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace zorv {

namespace {

struct UnsentOrder {
    store::Key key;
    OrderModel order;
};

std::vector<UnsentOrder> collectUnsent()
{
    std::vector<UnsentOrder> unsent;
    const auto values = NuskBoxes::getOrders().values();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it->isUploaded) {
            unsent.push_back({it.key(), *it});
        }
    }
    return unsent;
}

QCoro::Task<> uploadBatches()
{
    // Fixed now: a sale stored while the upload runs waits for the next one.
    const std::vector<UnsentOrder> pending = collectUnsent();
    std::size_t next = 0;
    while (next < pending.size()) {
        const std::size_t end = std::min(next + OrdersUseCase::batchSize, pending.size());
        Json body = Json::array();
        for (std::size_t i = next; i < end; ++i) {
            body.push_back(pending[i].order.toApi());
        }
        // A named task: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<ResponseModel> post
            = ApiProvider::postResponse(OrdersUseCase::uploadPath, std::move(body));
        const ResponseModel reply = co_await std::move(post);
        if (!reply.success) {
            co_return;
        }
        // Marked under the entry's own key (which an order written by an older program may not
        // hold in nusk_id), skipping entries removed while the post was under way.
        auto orders = NuskBoxes::getOrders();
        std::vector<std::pair<store::Key, OrderModel>> marked;
        for (std::size_t i = next; i < end; ++i) {
            const store::Key& key = pending[i].key;
            if (orders.containsKey(key)) {
                const std::int64_t nuskId = key.isInt() ? key.asInt() : pending[i].order.nuskId;
                marked.emplace_back(
                    key, pending[i].order.copyWith({.nuskId = nuskId, .isUploaded = true}));
            }
        }
        orders.putAll(std::move(marked));
        next = end;
    }
}

} // namespace

std::vector<OrderModel> OrdersUseCase::unsentOrders()
{
    std::vector<OrderModel> orders;
    for (auto& entry : collectUnsent()) {
        orders.push_back(std::move(entry.order));
    }
    return orders;
}

QCoro::Task<> OrdersUseCase::sendUnsentOrders()
{
    // Read and set before the first wait: of two uploads started back to back only the first
    // runs.
    if (Pref::getBool(PrefKeys::isSendOrdersInProgress)) {
        co_return;
    }
    Pref::setBool(PrefKeys::isSendOrdersInProgress, true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> upload = uploadBatches();
        co_await std::move(upload);
    } catch (...) {
        failure = std::current_exception();
    }
    // On every way out, a failed post or mark included: a flag left set would block every
    // later upload.
    Pref::setBool(PrefKeys::isSendOrdersInProgress, false);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace zorv
