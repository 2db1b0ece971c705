/*
 * Implements the non-template parts of the record format: conversion between JSON and the engine's
 * Value, writing and collecting record fields, RecordReader's bookkeeping of per-field read
 * errors, and enumeration positions. Counts, field numbers and enumeration positions are each
 * written and read as a single byte.
 */
#include "storage/nusk/stored_record.h"

#include <stdexcept>

namespace zorv::nusk {

store::Value jsonToValue(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return store::Value();
    case Json::value_t::boolean:
        return store::Value(json.get<bool>());
    case Json::value_t::number_integer:
        return store::Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        // Unsigned JSON numbers above INT64_MAX become doubles and may lose precision;
        // 18446744073709551615 is stored as about 1.8e19. Smaller ones are kept as Int.
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            return store::Value(static_cast<double>(json.get<std::uint64_t>()));
        }
        return store::Value(json.get<std::int64_t>());
    case Json::value_t::number_float:
        return store::Value(json.get<double>());
    case Json::value_t::string:
        return store::Value(json.get<std::string>());
    // Arrays always become a general List, element by element, never a typed list.
    case Json::value_t::array: {
        store::List list;
        for (const Json& element : json) {
            list.push_back(jsonToValue(element));
        }
        return store::Value(std::move(list));
    }
    case Json::value_t::object: {
        store::Map map;
        // Object keys are stored as String values, in the order the JSON object iterates them.
        for (const auto& [key, element] : json.items()) {
            map.push_back({store::Value(key), jsonToValue(element)});
        }
        return store::Value(std::move(map));
    }
    case Json::value_t::binary:
        break;
    }
    throw store::NuskTypeError("binary JSON cannot be stored");
}

Json valueToJson(const store::Value& value)
{
    using Kind = store::Value::Kind;
    // Int, double and string lists push their elements straight into the JSON array; bool lists
    // have their own loop below.
    auto listOf = [](const auto& elements) {
        Json out = Json::array();
        for (const auto& element : elements) {
            out.push_back(element);
        }
        return out;
    };
    switch (value.kind()) {
    case Kind::Null:
        return nullptr;
    case Kind::Int:
        return value.asInt();
    case Kind::Double:
        return value.asDouble();
    case Kind::Bool:
        return value.asBool();
    case Kind::String:
        return value.asString();
    case Kind::IntList:
        return listOf(value.asIntList());
    case Kind::DoubleList:
        return listOf(value.asDoubleList());
    case Kind::BoolList: {
        Json out = Json::array();
        for (bool element : value.asBoolList()) {
            out.push_back(element);
        }
        return out;
    }
    case Kind::StringList:
        return listOf(value.asStringList());
    case Kind::List: {
        Json out = Json::array();
        for (const store::Value& element : value.asList()) {
            out.push_back(valueToJson(element));
        }
        return out;
    }
    case Kind::Map: {
        Json out = Json::object();
        for (const store::MapEntry& entry : value.asMap()) {
            // A key that is not text stops the whole conversion. A repeated text key keeps the
            // later value, because the assignment overwrites.
            if (!entry.key.isString()) {
                throw store::NuskTypeError(
                    "a JSON object has text keys only, not " + entry.key.typeName());
            }
            out[entry.key.asString()] = valueToJson(entry.value);
        }
        return out;
    }
    default:
        break;
    }
    throw store::NuskTypeError("a " + value.typeName() + " is not a JSON value");
}

RecordWriter::RecordWriter(store::BinaryWriter& writer, int fieldCount)
    : writer_(writer)
{
    // The count goes first, so the caller must then write exactly fieldCount fields; this class
    // does not check that.
    writer_.writeByte(fieldCount);
}

void RecordWriter::writeField(int number, const store::Value& value)
{
    writer_.writeByte(number);
    writer_.write(value);
}

RecordFields RecordFields::read(store::BinaryReader& reader)
{
    RecordFields fields;
    // Every entry is read even when its number repeats. insert_or_assign lets the later one win,
    // so entries 0:1 then 0:2 leave field 0 as 2.
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const int number = reader.readByte();
        fields.fields_.insert_or_assign(number, reader.read());
    }
    return fields;
}

const store::Value* RecordFields::find(int number) const
{
    const auto it = fields_.find(number);
    return it == fields_.end() ? nullptr : &it->second;
}

void RecordFields::missing(int number)
{
    throw store::NuskTypeError("required field " + std::to_string(number) + " is missing");
}

// Marks the field as holding a wrong-kind value and keeps only the latest error for each field,
// replacing an earlier one.
void RecordReader::keepError(int number, detail::FieldError error)
{
    wrongKind_.set(static_cast<std::size_t>(number));
    for (auto& [n, e] : errors_) {
        if (n == number) {
            e = std::move(error);
            return;
        }
    }
    errors_.emplace_back(number, std::move(error));
}

// Called when a later entry with the same number reads cleanly, so a repeated field is judged by
// its last value.
void RecordReader::dropError(int number)
{
    wrongKind_.reset(static_cast<std::size_t>(number));
    std::erase_if(errors_, [number](const auto& entry) { return entry.first == number; });
}

void RecordReader::requireAll(std::initializer_list<int> numbers) const
{
    for (const int number : numbers) {
        checkOne(number, true);
    }
}

void RecordReader::check(std::initializer_list<Field> fields) const
{
    for (const Field& field : fields) {
        checkOne(field.number, field.required);
    }
}

// A field with a kept error was also marked seen, so the kind error is raised and the missing
// check cannot also apply. Numbers must be 0..255, or bitset::test throws std::out_of_range.
void RecordReader::checkOne(int number, bool required) const
{
    const auto n = static_cast<std::size_t>(number);
    if (wrongKind_.test(n)) {
        for (const auto& [k, error] : errors_) {
            if (k == number) {
                std::rethrow_exception(error);
            }
        }
    }
    if (required && !seen_.test(n)) {
        throw store::NuskTypeError("required field " + std::to_string(number) + " is missing");
    }
}

void writeEnumPosition(store::BinaryWriter& writer, int position)
{
    writer.writeByte(position);
}

int readEnumPosition(store::BinaryReader& reader, int count)
{
    // With count 3, bytes 0..2 pass and 3 throws; classifyStorageFailure treats that out_of_range
    // as damaged data.
    const int position = reader.readByte();
    if (position >= count) {
        throw std::out_of_range("enumeration position " + std::to_string(position)
            + " out of range 0.." + std::to_string(count - 1));
    }
    return position;
}

} // namespace zorv::nusk
