/*
 * Provides typed readers for the keys of a JSON object. A missing key and a null value both count
 * as absent: the optional readers return nullopt and the others return their fallback. A present
 * value of the wrong kind throws JsonTypeError naming the key. Every reader first requires the
 * container to be an object.
 */
#include "features/common/data/models/json_read.h"

namespace zorv::json {

namespace {
[[noreturn]] void wrongKind(std::string_view key, const char* expected, const Json& value)
{
    // For example, a string under "id" read as an integer gives the message "id" is not an integer
    // but string.
    throw JsonTypeError(
        "\"" + std::string(key) + "\" is not " + expected + " but " + value.type_name());
}

std::optional<std::int64_t> asInt(std::string_view key, const Json& value)
{
    if (value.is_number_integer()) {
        // An unsigned value above INT64_MAX throws instead of wrapping to a negative number. A
        // float such as 1.0 is not an integer here and falls through to the error below.
        if (value.is_number_unsigned()
            && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            throw JsonTypeError("\"" + std::string(key) + "\" is out of the integer range");
        }
        return value.get<std::int64_t>();
    }
    wrongKind(key, "an integer", value);
}
} // namespace

const Json& requireObject(const Json& value, std::string_view what)
{
    if (!value.is_object()) {
        // what names the value in the error message.
        wrongKind(what, "an object", value);
    }
    return value;
}

const Json* find(const Json& object, std::string_view key)
{
    // Reading from a non-object throws rather than reporting the key as absent.
    requireObject(object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

std::optional<std::int64_t> readOptionalInt(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return asInt(key, *value);
}

std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback)
{
    return readOptionalInt(object, key).value_or(fallback);
}

std::optional<Number> readOptionalNumber(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Floats keep their double value, while integers go through asInt so the same range check
    // applies.
    if (value->is_number_float()) {
        return Number(value->get<double>());
    }
    if (value->is_number_integer()) {
        return Number(*asInt(key, *value));
    }
    wrongKind(key, "a number", *value);
}

Number readNumber(const Json& object, std::string_view key, Number fallback)
{
    return readOptionalNumber(object, key).value_or(fallback);
}

std::optional<std::string> readOptionalString(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongKind(key, "a text", *value);
    }
    return value->get<std::string>();
}

std::string readString(const Json& object, std::string_view key, std::string fallback)
{
    auto value = readOptionalString(object, key);
    // The fallback is used only when the key is absent; a value of the wrong kind still throws.
    return value ? std::move(*value) : std::move(fallback);
}

std::optional<bool> readOptionalBool(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        wrongKind(key, "a boolean", *value);
    }
    return value->get<bool>();
}

bool readBool(const Json& object, std::string_view key, bool fallback)
{
    return readOptionalBool(object, key).value_or(fallback);
}

std::optional<Json> readAny(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return *value;
}

std::vector<std::int64_t> readIntList(const Json& object, std::string_view key)
{
    std::vector<std::int64_t> out;
    // A missing or null key gives an empty list.
    const Json* value = find(object, key);
    if (value == nullptr) {
        return out;
    }
    if (!value->is_array()) {
        wrongKind(key, "a list", *value);
    }
    for (const Json& element : *value) {
        // Each element must be an integer in range. One bad element throws for the whole list, and
        // the message names the list's key.
        out.push_back(*asInt(key, element));
    }
    return out;
}

Json toJson(const Number& number)
{
    // Integral numbers are written as JSON integers and all others as doubles; an absent optional
    // becomes JSON null.
    return number.isInteger() ? Json(number.asInteger()) : Json(number.toDouble());
}

Json toJson(const std::optional<Number>& number)
{
    return number ? toJson(*number) : Json(nullptr);
}

} // namespace zorv::json
