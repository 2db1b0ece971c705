#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// One income or outgoing operation of the cash box, the record of the box
// "finance_operations". Nothing in the till writes that box.
struct FinanceOperationModel {
    std::string extraText;
    std::string comment;
    int64_t amount = 0;
    bool isIncome = false;
    std::string sender;
    std::string senderType;

    bool operator==(const FinanceOperationModel&) const = default;
};

} // namespace zorv
