/*
 * Reads a value-label pair from JSON with empty-string defaults, keeps one shared empty pair, and
 * writes any pair as an empty object.
 */
#include "features/common/data/models/value_label_model.h"

namespace zorv {

const ValueLabelModel& ValueLabelModel::empty()
{
    static const ValueLabelModel value {};
    return value;
}

ValueLabelModel ValueLabelModel::fromJson(const Json& object)
{
    return {json::readString(object, "value"), json::readString(object, "label")};
}

Json ValueLabelConverter::toJson(const ValueLabelModel&)
{
    return Json::object();
}

} // namespace zorv
