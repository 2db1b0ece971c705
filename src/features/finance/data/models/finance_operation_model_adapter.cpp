/*
 * Maps FinanceOperationModel to and from a numbered nusk record. Fields 1 to 6 are written and
 * read in the same order, and readValue takes each one as required.
 */
#include "features/finance/data/models/finance_operation_model_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int FinanceOperationModelAdapter::typeId() const
{
    return nusk::TypeIds::FinanceOperationModel;
}

FinanceOperationModel FinanceOperationModelAdapter::readValue(store::BinaryReader& reader) const
{
    // The field table is read first, then each field is picked by number; these numbers must match
    // the ones writeValue uses.
    const auto fields = nusk::RecordFields::read(reader);
    return FinanceOperationModel {
        .extraText = fields.required<std::string>(1),
        .comment = fields.required<std::string>(2),
        .amount = fields.required<std::int64_t>(3),
        .isIncome = fields.required<bool>(4),
        .sender = fields.required<std::string>(5),
        .senderType = fields.required<std::string>(6),
    };
}

void FinanceOperationModelAdapter::writeValue(
    store::BinaryWriter& writer, const FinanceOperationModel& value) const
{
    // The writer is given the count, 6, before the six fields that follow.
    nusk::RecordWriter(writer, 6)
        .field(1, value.extraText)
        .field(2, value.comment)
        .field(3, value.amount)
        .field(4, value.isIncome)
        .field(5, value.sender)
        .field(6, value.senderType);
}

} // namespace zorv
