#include "features/payment/presentation/bloc/payment_state.h"

#include "features/common/data/models/money.h"

namespace zorv {

std::int64_t PaymentState::getTotalAmount() const
{
    // Counted exactly and cut once, as the sell screen counts the same basket.
    ExactAmount total;
    for (const auto& [product, quantity] : products.lines())
        total += ExactAmount::of(product.productStore.price, quantity);
    return total.tiyin();
}

} // namespace zorv
