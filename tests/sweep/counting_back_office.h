#pragma once

// The back office of the sweeps that upload: it accepts every request and counts each sale it
// was sent (by receipt number) and each shift close, so that a sweep can tell that nothing the
// back office accepted was sent twice. Its order search by receipt number finds the sales it
// was sent whose number holds the text searched, with the figures they were sent with.

#include "app/api/api_provider.h"
#include "features/orders/domain/orders_use_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorv::test {

class CountingBackOffice final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string path) override
    {
        const std::string search = "/orders?external_id=";
        if (!path.starts_with(search)) {
            co_return ResponseModel::successReply();
        }
        ++searches;
        const std::string text = path.substr(search.size());
        Json found = Json::array();
        for (const auto& [id, order] : posted) {
            if (id.find(text) != std::string::npos) {
                found.push_back({{"id", static_cast<std::int64_t>(found.size()) + 1},
                    {"external_id", id}, {"total_price", order.value("total_price", Json())},
                    {"created_at", order.value("created_at", Json())}});
            }
        }
        ResponseModel reply;
        reply.success = true;
        reply.data = Json {{"orders", std::move(found)}};
        co_return reply;
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        if (path == OrdersUseCase::uploadPath && body.is_array()) {
            for (const Json& order : body) {
                const std::string id = order.value("external_id", std::string());
                ++sales[id];
                posted[id] = order;
            }
        } else if (path.ends_with("/close")) {
            ++closes;
        }
        co_return ResponseModel::successReply();
    }

    // Whether no sale and no close was sent more than once.
    ::testing::AssertionResult sentOnceAtMost() const
    {
        if (closes > 1) {
            return ::testing::AssertionFailure() << "the close was sent " << closes << " times";
        }
        for (const auto& [id, times] : sales) {
            if (times > 1) {
                return ::testing::AssertionFailure() << id << " was sent " << times << " times";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Whether each of the receipt numbers reached it exactly once.
    ::testing::AssertionResult reachedOnce(const std::vector<std::string>& receiptNumbers) const
    {
        for (const std::string& id : receiptNumbers) {
            const auto it = sales.find(id);
            const int times = it == sales.end() ? 0 : it->second;
            if (times != 1) {
                return ::testing::AssertionFailure()
                    << id << " reached the back office " << times << " times";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The receipt numbers it was sent, each once, in order.
    std::vector<std::string> receiptNumbers() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, times] : sales) {
            ids.push_back(id);
        }
        return ids;
    }

    std::map<std::string, int> sales;
    // The last upload form of each sale.
    std::map<std::string, Json> posted;
    int closes = 0;
    int searches = 0;
};

} // namespace zorv::test
