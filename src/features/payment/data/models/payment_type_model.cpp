/*
 * Helpers of the payment type: a shared empty value, a sample list, the conversion into one order
 * payment and the icon choice by theme.
 */
#include "features/payment/data/models/payment_type_model.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

const PaymentTypeModel& PaymentTypeModel::empty()
{
    static const PaymentTypeModel type;
    return type;
}

std::vector<PaymentTypeModel> PaymentTypeModel::getMockList() const
{
    static const char* const names[]
        = {"Naqt", "Karta", "Payme", "Click", "Paylov", "Limon Pay", "Uzum Pay", "Humo", "Uz Card"};
    std::vector<PaymentTypeModel> types;
    std::int64_t id = 0;
    // id starts at 0 and rises once per name. So "Naqt" is 0 and cash, and "Karta" through "Uz
    // Card" are 1 to 8, all of kind card.
    for (const char* name : names) {
        // Without one cash type no sale could be paid in cash with change.
        ValueLabelModel kind
            = id == 0 ? ValueLabelModel {"cash", "Naqt"} : ValueLabelModel {"card", "Karta"};
        types.push_back(PaymentTypeModel {id++, name, std::move(kind), IconModel {}});
    }
    return types;
}

OrderPaymentTypeModel PaymentTypeModel::toOrderPayment(std::int64_t amount) const
{
    // The payment carries the kind's value as its type, which amountOfKind groups by. Payme of
    // kind card paid 50000 counts toward getCardAmount.
    return OrderPaymentTypeModel {
        .paymentTypeId = id,
        .name = name,
        .type = kind.value,
        .amount = amount,
    };
}

std::optional<std::string> PaymentTypeModel::getIcon() const
{
    // The theme preference is read at each call, so a theme switch changes the next result.
    const std::string& address = Pref::getBool(PrefKeys::is_dark_mode) ? icons.dark : icons.light;
    if (address.empty())
        return std::nullopt;
    return address;
}

} // namespace zorv
