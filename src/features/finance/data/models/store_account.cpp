/*
 * Builds the sample counterparts the dialogs offer and turns a counterpart into a JSON object.
 */
#include "features/finance/data/models/store_account.h"

namespace zorv {

StoreAccount StoreAccount::sample(std::int64_t id)
{
    return StoreAccount {
        .id = id,
        .name = "Sender name " + std::to_string(id),
        .amount = 10000,
        .amountFormatted = "10 000",
        .type = ValueLabelModel {.value = "Sender Type", .label = "Sender label"},
    };
}

Json StoreAccount::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["amount"] = amount;
    json["amount_formatted"] = amountFormatted;
    json["type"] = ValueLabelConverter::toJson(type);
    return json;
}

} // namespace zorv
