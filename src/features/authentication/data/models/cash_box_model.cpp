#include "features/authentication/data/models/cash_box_model.h"

#include "storage/nusk/box_names.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <map>
#include <utility>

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

void CashBoxModel::toPref() const
{
    std::map<std::int64_t, PaymentTypeModel> byId;
    for (const PaymentTypeModel& type : paymentTypes)
        byId.insert_or_assign(type.id, type);

    store::Box<PaymentTypeModel> box
        = store::Nusk().box<PaymentTypeModel>(std::string(nusk::BoxNames::paymentTypes));
    std::vector<std::pair<store::Key, PaymentTypeModel>> entries;
    for (auto& [typeId, type] : byId)
        entries.emplace_back(typeId, std::move(type));
    // Put over what the box holds: it is not emptied first, so types stored before under
    // other ids stay.
    box.putAll(std::move(entries));

    // One write: the id never stands stored beside another cash box's name.
    Pref::setAll({
        {PrefKeys::cashBoxId, id},
        {PrefKeys::cashBoxName, name},
        {PrefKeys::invoicePrefix, std::string()},
    });
}

} // namespace zorv
