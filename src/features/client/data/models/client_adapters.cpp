/*
 * Store adapters that write ClientModel and ClientGroupModel as records of numbered fields and
 * read them back. typeId() gives each adapter's id from the shared TypeIds table.
 */
#include "features/client/data/models/client_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

int ClientModelAdapter::typeId() const
{
    return nusk::TypeIds::ClientModel;
}

ClientModel ClientModelAdapter::readValue(store::BinaryReader& reader) const
{
    // Fields are looked up by number, so readValue and writeValue must keep the same number for
    // each member. Renumbering would make records stored earlier read into the wrong members.
    const auto f = RecordFields::read(reader);
    return ClientModel {
        .id = f.required<std::int64_t>(1),
        .name = f.required<std::string>(2),
        .surname = f.required<std::string>(3),
        .patronymic = f.required<std::string>(4),
        .clientGroup = f.required<ClientGroupModel>(5),
        .phone = f.required<std::string>(6),
        .gender = f.required<std::string>(7),
        .birthday = f.required<std::string>(8),
        .address = f.required<std::string>(9),
        .balance = f.required<Number>(10),
    };
}

void ClientModelAdapter::writeValue(store::BinaryWriter& writer, const ClientModel& value) const
{
    // The 10 given here equals the number of field calls that follow, just as the 2 does for the
    // group.
    RecordWriter(writer, 10)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.surname)
        .field(4, value.patronymic)
        .field(5, value.clientGroup)
        .field(6, value.phone)
        .field(7, value.gender)
        .field(8, value.birthday)
        .field(9, value.address)
        .field(10, value.balance);
}

int ClientGroupModelAdapter::typeId() const
{
    return nusk::TypeIds::ClientGroupModel;
}

ClientGroupModel ClientGroupModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::string>(2)};
}

void ClientGroupModelAdapter::writeValue(
    store::BinaryWriter& writer, const ClientGroupModel& value) const
{
    RecordWriter(writer, 2).field(1, value.id).field(2, value.name);
}

} // namespace zorv
