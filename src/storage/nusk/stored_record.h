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
#include "features/common/data/models/text.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/binary/errors.h"
#include "store/binary/format.h"
#include "store/binary/value.h"
#include "store/registry/type_adapter.h"
#include "store/registry/type_registry.h"

#include <bitset>
#include <cstdint>
#include <exception>
#include <initializer_list>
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
template <class T> struct IsOptional : std::false_type { };
template <class T> struct IsOptional<std::optional<T>> : std::true_type { };
template <class T> struct IsVector : std::false_type { };
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { };
template <class T> struct IsMap : std::false_type { };
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type { };
// A vector of the kinds the engine's Value does not know (Number, Json).
template <class T> struct IsVectorOfOwnKind : std::false_type { };
template <class A> struct IsVectorOfOwnKind<std::vector<Number, A>> : std::true_type { };
template <class A> struct IsVectorOfOwnKind<std::vector<Json, A>> : std::true_type { };
} // namespace detail

template <class T> store::Value toStoredValue(const T& value)
{
    if constexpr (std::is_same_v<T, Number>) {
        return value.isInteger() ? store::Value(value.asInteger()) : store::Value(value.toDouble());
    } else if constexpr (std::is_same_v<T, Json>) {
        return jsonToValue(value);
    } else if constexpr (std::is_convertible_v<const T&,
                             std::string_view> && !std::is_same_v<T, std::string>) {
        return store::Value(std::string(std::string_view(value)));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? toStoredValue(*value) : store::Value();
    } else if constexpr (detail::IsMap<T>::value) {
        store::Map map;
        for (const auto& [key, element] : value) {
            map.push_back({toStoredValue(key), toStoredValue(element)});
        }
        return store::Value(std::move(map));
    } else if constexpr (detail::IsVector<T>::value
        && !std::is_same_v<T,
            store::
                Bytes> && !std::is_same_v<T, store::IntList> && !std::is_same_v<T, store::DoubleList> && !std::is_same_v<T, store::BoolList> && !std::is_same_v<T, store::StringList> && !std::is_same_v<T, store::List>) {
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
template <class T> T fromStoredValue(const store::Value& value)
{
    if constexpr (std::is_same_v<T, Number>) {
        if (value.isInt()) {
            return Number(value.asInt());
        }
        return Number(value.asDouble());
    } else if constexpr (std::is_same_v<T, Json>) {
        return valueToJson(value);
    } else if constexpr (std::is_same_v<T, Text>) {
        return Text(value.asString());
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

    template <class T> RecordWriter& field(int number, const T& value)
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
    template <class T> T required(int number) const
    {
        const store::Value* value = find(number);
        if (value == nullptr) {
            missing(number);
        }
        return fromStoredValue<T>(*value);
    }

    // An optional field: empty when missing or null; another kind fails.
    template <class T> std::optional<T> optional(int number) const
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

namespace detail {

// What one stored value of a field gave: nothing when it was read into the
// field, the type error when it is of another kind than the field's. Errors
// of the bytes themselves (too few, an unknown type id) are thrown at once.
using FieldError = std::exception_ptr;

// The value through a Value, as RecordFields would take it.
template <class T> FieldError readStoredThroughValue(store::BinaryReader& reader, T& out)
{
    const store::Value value = reader.read();
    try {
        out = fromStoredValue<T>(value);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

template <class T>
inline constexpr bool kReadsAsGeneralList
    = IsVector<T>::value && !std::is_same_v<T, store::Bytes> && !std::is_same_v<T, store::BoolList>;

template <class T>
inline constexpr bool kReadsAsRecord
    = std::is_class_v<T> && !IsOptional<T>::value && !IsVector<T>::value && !IsMap<T>::value
    && !std::is_same_v<T,
        std::
            string> && !std::is_same_v<T, Text> && !std::is_same_v<T, Number> && !std::is_same_v<T, Json> && !std::is_same_v<T, store::Value> && !std::is_same_v<T, store::Map> && !std::is_same_v<T, store::NuskListPtr>;

} // namespace detail

// Reads one stored value (tag and body) into `out` as the kind T, exactly as
// fromStoredValue<T>(reader.read()) would, but without building the Value
// where the tag is the one T is stored with: numbers, booleans and texts
// straight from the bytes, general lists element by element, records through
// their adapter's readInto. Any other tag goes through a Value.
template <class T> detail::FieldError readStored(store::BinaryReader& reader, T& out)
{
    namespace format = store::format;
    const int tag = reader.peekByte();
    if constexpr (std::is_same_v<T, bool>) {
        if (tag == format::kTagBool) {
            reader.skip(1);
            out = reader.readBool();
            return nullptr;
        }
    } else if constexpr (std::is_integral_v<T>) {
        if (tag == format::kTagInt) {
            reader.skip(1);
            out = static_cast<T>(reader.readInt());
            return nullptr;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (tag == format::kTagDouble) {
            reader.skip(1);
            out = reader.readDouble();
            return nullptr;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (tag == format::kTagString) {
            reader.skip(1);
            out.assign(reader.readStringView());
            return nullptr;
        }
    } else if constexpr (std::is_same_v<T, Text>) {
        if (tag == format::kTagString) {
            reader.skip(1);
            out = reader.readStringView();
            return nullptr;
        }
    } else if constexpr (std::is_same_v<T, Number>) {
        if (tag == format::kTagInt) {
            reader.skip(1);
            out = Number(reader.readInt());
            return nullptr;
        }
        if (tag == format::kTagDouble) {
            reader.skip(1);
            out = Number(reader.readDouble());
            return nullptr;
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        if (tag == format::kTagNull) {
            reader.skip(1);
            out.reset();
            return nullptr;
        }
        if constexpr (std::is_default_constructible_v<typename T::value_type>) {
            if (!out) {
                out.emplace();
            }
            return readStored(reader, *out);
        }
    } else if constexpr (detail::kReadsAsGeneralList<T>) {
        if (tag == format::kTagList) {
            const store::BinaryReader::Nesting nesting(reader);
            reader.skip(1);
            const std::size_t count = reader.readUint32();
            // Every element takes at least its tag byte.
            if (count > reader.availableBytes()) {
                throw std::out_of_range(store::kNotEnoughBytes);
            }
            out.clear();
            out.reserve(count);
            detail::FieldError first;
            for (std::size_t i = 0; i < count; ++i) {
                detail::FieldError error = readStored(reader, out.emplace_back());
                if (error && !first) {
                    first = std::move(error);
                }
            }
            return first;
        }
    } else if constexpr (detail::kReadsAsRecord<T>) {
        if (const store::ResolvedAdapter* resolved = reader.registry().findAdapterForTypeId(tag)) {
            if (const auto* adapter = store::TypeAdapterOf<T>::of(*resolved->adapter)) {
                const store::BinaryReader::Nesting nesting(reader);
                reader.skip(1);
                adapter->readInto(reader, out);
                return nullptr;
            }
        }
    }
    return detail::readStoredThroughValue(reader, out);
}

// Reads one record body straight into the record, for an adapter that knows
// its layout: the same rules as RecordFields, without collecting the
// entries first. A repeated number keeps the later value; numbers the record
// does not have are read and dropped (skip); requireAll fails as required<T>
// would, for the first of the listed fields that is missing or whose last
// value is of another kind. A field of an optional kind that the body lacks
// keeps what the record held, so such a field is reset before the read.
//
//   void readInto(store::BinaryReader& r, IdNameModel& out) const override
//   {
//       nusk::RecordReader f(r);
//       while (f.next()) {
//           switch (f.number()) {
//           case 0: f.read(out.id); break;
//           case 1: f.read(out.name); break;
//           default: f.skip();
//           }
//       }
//       f.requireAll({0, 1});
//   }
class RecordReader {
public:
    explicit RecordReader(store::BinaryReader& reader)
        : reader_(reader)
        , remaining_(reader.readByte())
    { }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads the next entry's field number; false once every entry is read.
    bool next()
    {
        if (remaining_ == 0) {
            return false;
        }
        --remaining_;
        number_ = reader_.readByte();
        return true;
    }
    int number() const noexcept { return number_; }

    // Reads the entry's value into the field `out` of kind T.
    template <class T> void read(T& out)
    {
        detail::FieldError error = readStored(reader_, out);
        const auto n = static_cast<std::size_t>(number_);
        seen_.set(n);
        if (error) {
            keepError(number_, std::move(error));
        } else if (wrongKind_.test(n)) {
            dropError(number_);
        }
    }
    // Reads the entry's value and drops it.
    void skip() { (void)reader_.read(); }

    // The first of `numbers`, in their order, that is missing or whose value
    // was of another kind fails with store::NuskTypeError.
    void requireAll(std::initializer_list<int> numbers) const;

    // One field of check(): a required one by its number, an optional one
    // with optional(number).
    struct Field {
        Field(int n)
            : number(n)
        { } // NOLINT(google-explicit-constructor)
        Field(int n, bool isRequired)
            : number(n)
            , required(isRequired)
        { }
        int number;
        bool required = true;
    };
    static Field optional(int number) { return Field(number, false); }
    // As requireAll, in the order given, for records with optional fields: an
    // optional field may be missing, but not of another kind.
    void check(std::initializer_list<Field> fields) const;

private:
    void checkOne(int number, bool required) const;
    void keepError(int number, detail::FieldError error);
    void dropError(int number);

    store::BinaryReader& reader_;
    int remaining_;
    int number_ = -1;
    std::bitset<256> seen_;
    std::bitset<256> wrongKind_;
    std::vector<std::pair<int, detail::FieldError>> errors_;
};

// Enumeration bodies: one byte, the position in declaration order.
void writeEnumPosition(store::BinaryWriter& writer, int position);
// The position read; one past the last (count or more) fails with
// std::out_of_range.
int readEnumPosition(store::BinaryReader& reader, int count);

template <class E> void writeEnum(store::BinaryWriter& writer, E value)
{
    writeEnumPosition(writer, static_cast<int>(value));
}

template <class E> E readEnum(store::BinaryReader& reader, int count)
{
    return static_cast<E>(readEnumPosition(reader, count));
}

} // namespace zorv::nusk
