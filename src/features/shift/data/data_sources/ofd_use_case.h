#pragma once

#include "features/common/data/models/json_read.h"
#include "features/common/data/models/number.h"
#include "features/sell/data/models/product_model.h"
#include "features/shift/data/models/sell_ofd_response_model.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zorv {

// Fiscalising a sale: the sale document and its sending.
class OfdUseCase {
public:
    // The fiscal module's access token, a build setting.
    static std::string token();

    // The sale document of the products with their quantities (in the basket's order) and
    // the total of the electronic payments in hundredths. Cash is always sent as 0.
    static Json sellBody(
        const std::vector<std::pair<ProductModel, Number>>& products, std::int64_t cardTotal);

    // Sends the document; throws OfdError (see OfdProvider).
    static QCoro::Task<SellOfdResponseModel> sell(Json document);
};

} // namespace zorv
