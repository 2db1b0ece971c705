#pragma once

// The stored form shared by every record adapter of the application.
//
// A record body (after its tag byte) is the field count as one byte, then per
// field its number as one byte and its value as one tagged value. Every field
// is written on every write, in the adapter's order; an absent optional field
// is its number followed by tag 0. Reading collects the entries into a map
// from field number to value (a repeated number keeps the later value,
// unknown numbers are ignored) and builds the record from it without
// defaults: a required field that is missing or of another kind fails with
// store::NuskTypeError. An enumeration body is one byte, the value's position.
//
// Writing an adapter with it (TypeAdapterOf<T> wraps T into a record Value):
//
//   class IdNameModelAdapter final : public store::TypeAdapterOf<IdNameModel> {
//   public:
//       int typeId() const override { return nusk::TypeIds::IdNameModel; }
//       void writeValue(store::BinaryWriter& w, const IdNameModel& r) const override
//       {
//           nusk::RecordWriter(w, 2).field(0, r.id).field(1, r.name);
//       }
//       IdNameModel readValue(store::BinaryReader& r) const override
//       {
//           const auto f = nusk::RecordFields::read(r);
//           return {f.required<std::int64_t>(0), f.required<std::string>(1)};
//       }
//   };
//
// Register it like every adapter: registry.registerAdapter<IdNameModel>(
// std::make_shared<IdNameModelAdapter>()).
//
// Field values go through toStoredValue(): numbers, booleans and texts to
// their own tags, std::optional to tag 0 or its content, std::map to a map


// to a general list (tag 10), any other type to a record written by its own
// registered adapter. Reading takes the same types back with required<T>()
// and optional<T>().

#include "features/common/data/models/json_read.h"
#include "features/common/data/models/number.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/errors.h"
#include "store/binary/value.h"
#include "store/registry/type_adapter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zorv::nusk {

// JSON held as it came (the order's updatedBy): null, integer, real, boolean,
// text, array (general list) and object (map with text keys).
store::Value jsonToValue(const Json& json);
// The inverse; a value that JSON cannot hold (a record, a byte array, a map
// with a key that is not a text) fails with store::NuskTypeError.
Json valueToJson(const store::Value& value);

namespace detail {
template <class T>
struct IsOptional : std::false_type { };
template <class T>
struct IsOptional<std::optional<T>> : std::true_type { };
template <class T>
struct IsVector : std::false_type { };
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type { };
template <class T>
struct IsMap : std::false_type { };
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type { };
// A vector of the kinds the engine's Value does not know (Number, Json).
template <class T>
struct IsVectorOfOwnKind : std::false_type { };
template <class A>
struct IsVectorOfOwnKind<std::vector<Number, A>> : std::true_type { };
template <class A>
struct IsVectorOfOwnKind<std::vector<Json, A>> : std::true_type { };
} // namespace detail

template <class T>
store::Value toStoredValue(const T& value)
{
    if constexpr (std::is_same_v<T, Number>) {
        return value.isInteger() ? store::Value(value.asInteger()) : store::Value(value.toDouble());
    } else if constexpr (std::is_same_v<T, Json>) {
        return jsonToValue(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>
                         && !std::is_same_v<T, std::string>) {
        return store::Value(std::string(std::string_view(value)));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? toStoredValue(*value) : store::Value();
    } else if constexpr (detail::IsMap<T>::value) {
        store::Map map;
        for (const auto& [key, element] : value) {
            map.push_back({toStoredValue(key), toStoredValue(element)});
        }
        return store::Value(std::move(map));
    } else if constexpr (detail::IsVector<T>::value && !std::is_same_v<T, store::Bytes>
                         && !std::is_same_v<T, store::IntList>
                         && !std::is_same_v<T, store::DoubleList>
                         && !std::is_same_v<T, store::BoolList>
                         && !std::is_same_v<T, store::StringList>
                         && !std::is_same_v<T, store::List>) {
        store::List list;
        list.reserve(value.size());
        for (const auto& element : value) {
            list.push_back(toStoredValue(element));
        }
        return store::Value(std::move(list));
    } else {
        return store::Value::from(value);
    }
}

// A stored value as T: the kind must match (NuskTypeError otherwise).
template <class T>
T fromStoredValue(const store::Value& value)
{
    if constexpr (std::is_same_v<T, Number>) {
        if (value.isInt()) {
            return Number(value.asInt());
        }
        return Number(value.asDouble());
    } else if constexpr (std::is_same_v<T, Json>) {
        return valueToJson(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value.isNull()) {
            return std::nullopt;
        }
        return fromStoredValue<typename T::value_type>(value);
    } else if constexpr (detail::IsMap<T>::value) {
        T out;
        for (const store::MapEntry& entry : value.asMap()) {
            out.insert_or_assign(fromStoredValue<typename T::key_type>(entry.key),
                                 fromStoredValue<typename T::mapped_type>(entry.value));
        }
        return out;
    } else if constexpr (detail::IsVectorOfOwnKind<T>::value) {
        T out;
        for (const store::Value& element : value.asList()) {
            out.push_back(fromStoredValue<typename T::value_type>(element));
        }
        return out;
    } else {
        return value.to<T>();
    }
}

// Writes one record body: the count at construction, then each field.
class RecordWriter {
public:
    RecordWriter(store::BinaryWriter& writer, int fieldCount);

    template <class T>
    RecordWriter& field(int number, const T& value)
    {
        writeField(number, toStoredValue(value));
        return *this;
    }

private:
    void writeField(int number, const store::Value& value);

    store::BinaryWriter& writer_;
};

// The entries of one record body, read at once.
class RecordFields {
public:
    static RecordFields read(store::BinaryReader& reader);

    bool has(int number) const { return fields_.contains(number); }
    // nullptr when the body has no entry of that number.
    const store::Value* find(int number) const;

    // The field as T. Missing or of another kind: NuskTypeError.
    template <class T>
    T required(int number) const
    {
        const store::Value* value = find(number);
        if (value == nullptr) {
            missing(number);
        }
        return fromStoredValue<T>(*value);
    }

    // An optional field: empty when missing or null; another kind fails.
    template <class T>
    std::optional<T> optional(int number) const
    {
        const store::Value* value = find(number);
        if (value == nullptr || value->isNull()) {
            return std::nullopt;
        }
        return fromStoredValue<T>(*value);
    }

private:
    [[noreturn]] static void missing(int number);

    std::map<int, store::Value> fields_;
};

// Enumeration bodies: one byte, the position in declaration order.
void writeEnumPosition(store::BinaryWriter& writer, int position);
// The position read; one past the last (count or more) fails with
// std::out_of_range.
int readEnumPosition(store::BinaryReader& reader, int count);

template <class E>
void writeEnum(store::BinaryWriter& writer, E value)
{
    writeEnumPosition(writer, static_cast<int>(value));
}

template <class E>
E readEnum(store::BinaryReader& reader, int count)
{
    return static_cast<E>(readEnumPosition(reader, count));
}

} // namespace zorv::nusk
