/*
 * Gives the text shown to the user for each payment refusal and each product warning.
 */
#include "features/sell/data/models/sell_warnings.h"

namespace zorv {

std::string warningText(WarningTypeGoToPaymentButton warning)
{
    switch (warning) {
    case WarningTypeGoToPaymentButton::noProductInCurrentBucket:
        return "Joriy savat bo'sh!";
    case WarningTypeGoToPaymentButton::currentBucketContainsNoPriceProduct:
        return "Joriy savatda narxi belgilanmagan mahsulot mavjud!";
    }
    // This is reached only for a value outside the enumerators, such as one cast from an integer,
    // and gives an empty string.
    return {};
}

std::string warningText(WarningTypeProductEnum warning)
{
    switch (warning) {
    case WarningTypeProductEnum::unAvailableInStore:
        return "Mahsulot joriy filialda mavjud emas!";
    case WarningTypeProductEnum::priceUnAvailable:
        return "Mahsulotga narx belgilanmagan!";
    }
    return {};
}

} // namespace zorv
