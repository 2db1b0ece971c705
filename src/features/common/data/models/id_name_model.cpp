#include "features/common/data/models/id_name_model.h"

namespace zorv {

// A single static instance is built on first use and shared by every caller.
const IdNameModel& IdNameModel::empty()
{
    static const IdNameModel value {};
    return value;
}

IdNameModel IdNameModel::fromJson(const Json& object)
{
    // A missing or null id becomes -1.
    return {json::readInt(object, "id", -1), json::readString(object, "name")};
}

} // namespace zorv
