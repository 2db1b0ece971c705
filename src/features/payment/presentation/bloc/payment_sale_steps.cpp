/*
 * Builds the program's default sale steps: PaymentHelper::getOrder makes the order record, and
 * PrintingMethods::printSellReceipt prints the receipt.
 */
#include "features/payment/presentation/bloc/payment_bloc.h"

#include "features/payment/domain/payment_helper.h"
#include "features/printing/domain/printing_methods.h"

namespace zorv {

PaymentSaleSteps PaymentSaleSteps::program()
{
    PaymentSaleSteps steps;
    steps.buildOrder = [](const QDateTime& startedAt, const PaymentState& state) {
        return PaymentHelper::getOrder(startedAt, state);
    };
    // The print task itself is returned, so the bloc can await it and catch its failure.
    steps.printReceipt
        = [](const OrderModel& order) { return PrintingMethods::printSellReceipt(order); };
    return steps;
}

} // namespace zorv
