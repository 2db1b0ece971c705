#pragma once

#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>

namespace zorv {

// The back office's order search and single-order read.
namespace OrdersSearch {

// The receipt number as it goes into a request: letters, digits and "-" stay, every other
// byte of its UTF-8 form becomes %XX, so no typed character can change the request.
std::string encodeQueryValue(const std::string& text);
// GET "/orders?external_id=" with the encoded text.
QCoro::Task<ResponseModel> searchOrders(std::string text);
// GET "/orders/<id>".
QCoro::Task<ResponseModel> getOrderSingle(std::int64_t id);

} // namespace OrdersSearch
} // namespace zorv
