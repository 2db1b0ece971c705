/*
 * Stores ShiftModel as a record of numbered fields under its registered type id. All six fields
 * are written and read under the same numbers, the odd numbers from 1 to 11, so the two methods
 * must change together. A field renumbered on one side only would no longer match records already
 * stored.
 */
#include "features/shift/data/models/shift_model_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int ShiftModelAdapter::typeId() const
{
    return nusk::TypeIds::ShiftModel;
}

ShiftModel ShiftModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Fields 1, 3 and 5 are read as required and 7, 9 and 11 as optional, matching which
    // ShiftModel members are std::optional.
    const auto fields = nusk::RecordFields::read(reader);
    return ShiftModel {
        .firstNumber = fields.required<std::int64_t>(1),
        .secondNumber = fields.required<std::int64_t>(3),
        .firstText = fields.required<std::string>(5),
        .secondText = fields.optional<std::string>(7),
        .thirdText = fields.optional<std::string>(9),
        .fourthText = fields.optional<std::string>(11),
    };
}

void ShiftModelAdapter::writeValue(store::BinaryWriter& writer, const ShiftModel& value) const
{
    nusk::RecordWriter(writer, 6)
        .field(1, value.firstNumber)
        .field(3, value.secondNumber)
        .field(5, value.firstText)
        .field(7, value.secondText)
        .field(9, value.thirdText)
        .field(11, value.fourthText);
}

} // namespace zorv
