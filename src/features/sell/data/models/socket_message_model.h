#pragma once

#include "store/adapters/date_time.h"
#include "store/binary/value.h"
#include "store/registry/type_adapter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// A message received from outside, the record of the box
// "socket_message_models". The sell screen only counts these records;
// nothing in the till writes the box or gives its fields a meaning.
struct SocketMessageModel {
    std::string text = {};
    // Any storable value, null included.
    store::Value value = {};
    std::optional<std::string> extraText = std::nullopt;
    std::optional<bool> flag = std::nullopt;
    std::optional<store::DateTime> time = std::nullopt;
    std::optional<std::int64_t> number = std::nullopt;

    bool operator==(const SocketMessageModel&) const = default;
};

// Count 6: 1 text, 3 any value, 5 text, 7 boolean, 9 date-time, 11 integer;
// all but 1 may be null.
class SocketMessageModelAdapter final : public store::TypeAdapterOf<SocketMessageModel> {
public:
    int typeId() const override;
    SocketMessageModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const SocketMessageModel& value) const override;
};

} // namespace zorv
