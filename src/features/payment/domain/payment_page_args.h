#pragma once

#include "features/client/data/models/client_model.h"
#include "features/common/data/models/number.h"
#include "features/sell/data/models/product_model.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// What the sell screen hands to the payment screen: the current tab's client, its products
// with their quantities in basket order, and the sale's start time (the tab's id, in
// milliseconds since the epoch).
struct PaymentPageArgs {
    std::optional<ClientModel> client;
    std::vector<std::pair<ProductModel, Number>> products;
    std::int64_t startedAtMs = 0;
};

} // namespace zorv
