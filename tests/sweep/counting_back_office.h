#pragma once

// The back office of the sweeps that upload: it accepts every request and counts each sale it
// was sent (by receipt number) and each shift close, so that a sweep can tell that nothing the
// back office accepted was sent twice.

#include "app/api/api_provider.h"
#include "features/orders/domain/orders_use_case.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zorv::test {

class CountingBackOffice final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        if (path == OrdersUseCase::uploadPath && body.is_array()) {
            for (const Json& order : body) {
                ++sales[order.value("external_id", std::string())];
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

    std::map<std::string, int> sales;
    int closes = 0;
};

} // namespace zorv::test
