#pragma once

#include "features/common/data/models/json_read.h"
#include "features/common/data/models/value_label_model.h"

#include <cstdint>
#include <string>

namespace zorv {

// A counterpart of a finance operation (who the money came from), offered by
// the new-operation dialogs. Never stored.
struct StoreAccount {
    std::int64_t id = 0;
    std::string name;
    std::int64_t amount = 0;
    std::string amountFormatted;
    ValueLabelModel type;

    bool operator==(const StoreAccount&) const = default;

    // The counterparts the dialogs offer: "Sender name " + id, amount 10000
    // shown as "10 000", of the type "Sender Type" / "Sender label".
    static StoreAccount sample(std::int64_t id);

    // Keys in order "id", "name", "amount", "amount_formatted", "type"; the
    // type goes through ValueLabelConverter, so it is always {}.
    Json toJson() const;
};

} // namespace zorv
