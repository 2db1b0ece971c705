#pragma once

#include <string>

namespace zorv {

// Why the current tab cannot go to payment; the texts are stored in one language only.
enum class WarningTypeGoToPaymentButton {
    noProductInCurrentBucket,
    currentBucketContainsNoPriceProduct
};

// What is wrong with one basket line's product.
enum class WarningTypeProductEnum { unAvailableInStore, priceUnAvailable };

// "Joriy savat bo'sh!", ...; UTF-8.
std::string warningText(WarningTypeGoToPaymentButton warning);
std::string warningText(WarningTypeProductEnum warning);

} // namespace zorv
