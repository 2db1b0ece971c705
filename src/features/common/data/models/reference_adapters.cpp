/*
 * Stores IdNameModel and ValueLabelModel as records of numbered fields for the store's registry:
 * each writer emits a two-field body, and each reader walks the fields in whatever order they
 * come, skips unknown numbers, then checks fields 0 and 1 with requireAll.
 */
#include "features/common/data/models/reference_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int IdNameModelAdapter::typeId() const
{
    return nusk::TypeIds::IdNameModel;
}

void IdNameModelAdapter::readInto(store::BinaryReader& reader, IdNameModel& out) const
{
    nusk::RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 0:
            f.read(out.id);
            break;
        case 1:
            f.read(out.name);
            break;
        // Numbers other than 0 and 1 are skipped rather than read into the model.
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({0, 1});
}

void IdNameModelAdapter::writeValue(store::BinaryWriter& writer, const IdNameModel& value) const
{
    // The 2 is the field count, matching the two fields chained after it.
    nusk::RecordWriter(writer, 2).field(0, value.id).field(1, value.name);
}

int ValueLabelModelAdapter::typeId() const
{
    return nusk::TypeIds::ValueLabelModel;
}

void ValueLabelModelAdapter::readInto(store::BinaryReader& reader, ValueLabelModel& out) const
{
    nusk::RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 0:
            f.read(out.value);
            break;
        case 1:
            f.read(out.label);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({0, 1});
}

void ValueLabelModelAdapter::writeValue(
    store::BinaryWriter& writer, const ValueLabelModel& value) const
{
    nusk::RecordWriter(writer, 2).field(0, value.value).field(1, value.label);
}

} // namespace zorv
