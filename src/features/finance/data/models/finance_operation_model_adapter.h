#pragma once

#include "features/finance/data/models/finance_operation_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// Count 6: 1 extraText, 2 comment (texts), 3 amount (integer), 4 isIncome
// (boolean), 5 sender, 6 senderType (texts); all required.
class FinanceOperationModelAdapter final : public store::TypeAdapterOf<FinanceOperationModel> {
public:
    int typeId() const override;
    FinanceOperationModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const FinanceOperationModel& value) const override;
};

} // namespace zorv
