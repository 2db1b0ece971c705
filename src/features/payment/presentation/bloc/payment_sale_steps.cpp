#include "features/payment/presentation/bloc/payment_bloc.h"

#include <stdexcept>

namespace zorv {

PaymentSaleSteps PaymentSaleSteps::program()
{
    PaymentSaleSteps steps;
    steps.buildOrder = [](const QDateTime&, const PaymentState&) -> OrderModel {
        throw std::logic_error("the order record cannot be built yet");
    };
    steps.printReceipt = [](const OrderModel&) -> QCoro::Task<> { co_return; };
    return steps;
}

} // namespace zorv
