#include "features/common/data/models/reference_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int IdNameModelAdapter::typeId() const { return nusk::TypeIds::IdNameModel; }

IdNameModel IdNameModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = nusk::RecordFields::read(reader);
    return {f.required<std::int64_t>(0), f.required<std::string>(1)};
}

void IdNameModelAdapter::writeValue(store::BinaryWriter& writer, const IdNameModel& value) const
{
    nusk::RecordWriter(writer, 2).field(0, value.id).field(1, value.name);
}

int ValueLabelModelAdapter::typeId() const { return nusk::TypeIds::ValueLabelModel; }

ValueLabelModel ValueLabelModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = nusk::RecordFields::read(reader);
    return {f.required<std::string>(0), f.required<std::string>(1)};
}

void ValueLabelModelAdapter::writeValue(store::BinaryWriter& writer,
                                        const ValueLabelModel& value) const
{
    nusk::RecordWriter(writer, 2).field(0, value.value).field(1, value.label);
}

} // namespace zorv
