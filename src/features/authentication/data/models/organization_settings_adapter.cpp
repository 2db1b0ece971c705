/*
 * Converts OrganizationSettingsModel to and from a nusk record of two fields numbered 1 and 3.
 * readValue and writeValue must use the same numbers for each text.
 */
#include "features/authentication/data/models/organization_settings_adapter.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

int OrganizationSettingsModelAdapter::typeId() const
{
    return nusk::TypeIds::OrganizationSettingsModel;
}

OrganizationSettingsModel OrganizationSettingsModelAdapter::readValue(
    store::BinaryReader& reader) const
{
    const auto f = nusk::RecordFields::read(reader);
    // Field 1 fills textA and field 3 fills textB, in the order of the aggregate's members.
    return {f.required<std::string>(1), f.required<std::string>(3)};
}

void OrganizationSettingsModelAdapter::writeValue(
    store::BinaryWriter& writer, const OrganizationSettingsModel& value) const
{
    // The 2 matches the two fields written after it.
    nusk::RecordWriter(writer, 2).field(1, value.textA).field(3, value.textB);
}

} // namespace zorv
