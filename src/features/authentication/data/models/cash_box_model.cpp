#include "features/authentication/data/models/cash_box_model.h"

namespace zorv {

const CashBoxModel& CashBoxModel::empty()
{
    static const CashBoxModel cashBox;
    return cashBox;
}

CashBoxModel CashBoxModel::getMock(std::optional<std::int64_t> index) const
{
    CashBoxModel sample = empty();
    sample.id = index.value_or(0);
    sample.name = "CashBox model " + (index ? std::to_string(*index) : std::string());
    sample.paymentTypes = PaymentTypeModel::empty().getMockList();
    return sample;
}

} // namespace zorv
