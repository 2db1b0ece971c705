#pragma once

// What the orders tests share: stored sales numbered as the till numbers them, a gateway that
// records each request and answers what the test sets, and a print service that records jobs.

#include "app/api/api_provider.h"
#include "features/payment/data/models/order_model.h"
#include "features/printing/domain/print_service/print_service.h"
#include "storage/nusk/nusk_boxes.h"

#include <map>
#include <string>
#include <vector>

namespace zorv::test {

inline OrderModel sale(const std::string& number, const std::string& status = "finished",
    std::vector<Number> quantities = {Number(3)})
{
    OrderModel order;
    order.externalId = number;
    order.status.value = status;
    order.status.label = status;
    order.type.value = "sale";
    order.store.name = "Chilonzor";
    order.cashier.name = "Dilnoza";
    order.cashBox.name = "Kassa 1";
    order.createdAt = "2026-12-15 10:15:00";
    order.parentId = -1;
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        OrderItemModel item;
        item.productId = static_cast<std::int64_t>(i + 1);
        item.productName = "Non " + std::to_string(i + 1);
        item.price = 500000;
        item.quantity = quantities[i];
        item.totalPrice = static_cast<std::int64_t>(500000 * quantities[i].toDouble());
        order.items.push_back(item);
        order.totalPrice += item.totalPrice;
    }
    OrderPaymentTypeModel cash;
    cash.name = "Naqd";
    cash.type = "cash";
    cash.amount = order.totalPrice;
    order.payments.push_back(cash);
    return order;
}

// Stores the sales in the order given (the last is the newest).
inline void storeSales(const std::vector<OrderModel>& orders)
{
    auto box = NuskBoxes::getOrders();
    for (const OrderModel& order : orders) {
        const std::int64_t key = box.add(order);
        box.put(key, order.copyWith({.nuskId = key}));
    }
}

class RecordingGateway final : public ApiBackend {
public:
    std::vector<std::string> paths;
    std::vector<Json> bodies; // of the posts and patches, in order
    std::map<std::string, ResponseModel> replies;

    QCoro::Task<ResponseModel> get(std::string path) override { co_return answer(std::move(path)); }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        bodies.push_back(std::move(body));
        co_return answer(std::move(path));
    }
    QCoro::Task<ResponseModel> patch(std::string path, Json body) override
    {
        bodies.push_back(std::move(body));
        co_return answer(std::move(path));
    }

private:
    ResponseModel answer(std::string path)
    {
        paths.push_back(path);
        const auto found = replies.find(path);
        return found == replies.end() ? ResponseModel::successReply() : found->second;
    }
};

// Lists the printers it is given and records every job; refuses jobs when told to.
class RecordingPrintService final : public PrintService {
public:
    struct Job {
        std::string url;
        std::string name;
        PdfPageFormat format;
        QByteArray pdf;
    };
    std::vector<SystemPrinter> printers;
    std::vector<Job> jobs;
    bool refuses = false;
    // Thrown instead of taking the job, or instead of the list.
    std::optional<PrintServiceError> jobRefusal;
    std::optional<PrintServiceError> listRefusal;
    int listings = 0;

    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override
    {
        ++listings;
        if (listRefusal) {
            throw *listRefusal;
        }
        std::vector<SystemPrinter> listed
            = printers; // GCC 12 moves from a member named in co_return
        co_return listed;
    }
    QCoro::Task<> directPrintPdf(SystemPrinter printer, std::string jobName, PdfPageFormat format,
        LayoutCallback onLayout) override
    {
        if (refuses) {
            throw PrintServiceError("the printer refused the job");
        }
        if (jobRefusal) {
            throw *jobRefusal;
        }
        jobs.push_back({printer.url, jobName, format, onLayout(format)});
        co_return;
    }
};

} // namespace zorv::test
