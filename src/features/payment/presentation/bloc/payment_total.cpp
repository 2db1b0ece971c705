#include "features/payment/presentation/bloc/payment_state.h"

#include "features/common/data/models/money.h"

namespace zorv {

std::int64_t PaymentState::getTotalAmount() const
{
    // The sum of the order lines (money.h), as the sell screen counts the same basket.
    ExactAmount total;
    for (const auto& [product, quantity] : products.lines())
        total += ExactAmount::ofTiyin(lineTotal(product.productStore.price, quantity));
    return total.tiyin();
}

} // namespace zorv
