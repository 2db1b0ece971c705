/*
 * Builds client and client-group models from back-office JSON, falling back to the struct defaults
 * key by key. It also supplies a shared empty client and sample clients built from it.
 */
#include "features/client/data/models/client_model.h"

#include "features/common/data/models/json_read.h"

namespace zorv {

ClientGroupModel ClientGroupModel::fromJson(const Json& j)
{
    json::requireObject(j, "client group");
    return ClientGroupModel {
        .id = json::readInt(j, "id", -1),
        .name = json::readString(j, "name"),
    };
}

const ClientModel& ClientModel::empty()
{
    // Built once, on the first call; it holds the defaults: id -1 and empty strings.
    static const ClientModel client;
    return client;
}

ClientModel ClientModel::fromJson(const Json& j)
{
    json::requireObject(j, "client");
    // An absent or null client_group gives a default group with id -1.
    return ClientModel {
        .id = json::readInt(j, "id", -1),
        .name = json::readString(j, "name"),
        .surname = json::readString(j, "surname"),
        .patronymic = json::readString(j, "patronymic"),
        .clientGroup
        = json::readObject(j, "client_group", ClientGroupModel::fromJson, ClientGroupModel {}),
        .phone = json::readString(j, "phone"),
        .gender = json::readString(j, "gender"),
        .birthday = json::readString(j, "birthday"),
        .address = json::readString(j, "address"),
        .balance = json::readNumber(j, "balance"),
    };
}

ClientModel ClientModel::getMock(std::optional<std::int64_t> index) const
{
    ClientModel sample = empty();
    sample.id = index.value_or(0);
    // For index 3 the name is "Client name 3"; with no index it is "Client name " and the id is 0.
    sample.name = toString() + " name " + (index ? std::to_string(*index) : std::string());
    return sample;
}

} // namespace zorv
