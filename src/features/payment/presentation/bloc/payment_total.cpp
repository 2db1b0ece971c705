#include "features/payment/presentation/bloc/payment_state.h"

#include <cmath>

namespace zorv {

std::int64_t PaymentState::getTotalAmount() const
{
    double total = 0;
    for (const auto& [product, quantity] : products.lines())
        total += static_cast<double>(product.productStore.price) * quantity.toDouble();
    return static_cast<std::int64_t>(std::trunc(total));
}

} // namespace zorv
