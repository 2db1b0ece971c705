#pragma once

// Reading back-office JSON objects field by field. A missing key and a null
// value alike give the field's default (or an empty optional); a value of
// another JSON kind fails the whole read with JsonTypeError. An integer field
// takes JSON integers only (12.0 and 12.5 are real numbers and fail); a
// number field takes both and keeps the kind.
//
//   IdNameModel IdNameModel::fromJson(const Json& j)
//   {
//       return {json::readInt(j, "id", -1), json::readString(j, "name")};
//   }
//   ... json::readObject(j, "cashier", IdNameModel::fromJson, IdNameModel::empty())
//   ... json::readList(j, "items", OrderItemModel::fromJson)

#include "features/common/data/models/number.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Fails unless the value is a JSON object.
const Json& requireObject(const Json& value, std::string_view what = "value");

// The value under the key, or nullptr when the key is missing or null. The
// object must be a JSON object.
const Json* find(const Json& object, std::string_view key);

std::optional<std::int64_t> readOptionalInt(const Json& object, std::string_view key);
std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback = 0);

std::optional<Number> readOptionalNumber(const Json& object, std::string_view key);
Number readNumber(const Json& object, std::string_view key, Number fallback = 0);

std::optional<std::string> readOptionalString(const Json& object, std::string_view key);
std::string readString(const Json& object, std::string_view key, std::string fallback = "");

std::optional<bool> readOptionalBool(const Json& object, std::string_view key);
bool readBool(const Json& object, std::string_view key, bool fallback = false);

// The value as it stands, of any kind; empty when missing or null.
std::optional<Json> readAny(const Json& object, std::string_view key);

// A list of JSON integers; the empty list when missing or null.
std::vector<std::int64_t> readIntList(const Json& object, std::string_view key);

// A nested object read by `reader` (a callable from const Json& to T).
template <class Reader, class T>
T readObject(const Json& object, std::string_view key, Reader&& reader, const T& fallback)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    return reader(requireObject(*value, key));
}

// An array of objects, each read by `reader`; the empty list when missing or
// null.
template <class Reader> auto readList(const Json& object, std::string_view key, Reader&& reader)
{
    using T = std::decay_t<decltype(reader(std::declval<const Json&>()))>;
    std::vector<T> out;
    const Json* value = find(object, key);
    if (value == nullptr) {
        return out;
    }
    if (!value->is_array()) {
        throw JsonTypeError("\"" + std::string(key) + "\" is not a list");
    }
    out.reserve(value->size());
    for (const Json& element : *value) {
        out.push_back(reader(requireObject(element, key)));
    }
    return out;
}

// A Number as JSON: an integer stays an integer, a real number a real.
Json toJson(const Number& number);
Json toJson(const std::optional<Number>& number);

} // namespace json
} // namespace zorv
