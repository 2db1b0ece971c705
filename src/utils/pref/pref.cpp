#include "utils/pref/pref.h"

#include "store/nusk.h"

#include <iostream>
#include <optional>
#include <set>

namespace zorv::Pref {

namespace {
// Fetched at every use, so a box closed and opened again is always the one
// read and written.
store::Box<store::Value> prefBox()
{
    return store::Nusk().box<store::Value>("prefs");
}

// The stored value, or none when the key is absent. A stored null counts as
// absent.
std::optional<store::Value> stored(const std::string& key)
{
    std::optional<store::Value> value = prefBox().get(key);
    if (value && value->isNull()) {
        return std::nullopt;
    }
    return value;
}

// A value of another kind than its reader's (from another version of the program, or a file
// put back from elsewhere) reads as absent: one odd entry must not stop every start. It is
// told on standard error once per key and kind, not at every read.
void tellOtherKind(const std::string& key, const store::Value& value, const char* wanted)
{
    static std::set<std::string> keys; // read on the screen thread alone, as every preference
    if (keys.insert(key + '\0' + value.typeName()).second) {
        std::cerr << "Zorv POS: the preference " << key << " holds a " << value.typeName()
                  << " where a " << wanted << " belongs; it reads as its default until it is"
                  << " written again." << std::endl;
    }
}

// The stored value when it is of the reader's kind, or none.
std::optional<store::Value> storedOf(
    const std::string& key, store::Value::Kind kind, const char* wanted)
{
    auto value = stored(key);
    if (value && value->kind() != kind) {
        tellOtherKind(key, *value, wanted);
        return std::nullopt;
    }
    return value;
}
} // namespace

bool getBool(const std::string& key)
{
    const auto value = storedOf(key, store::Value::Kind::Bool, "bool");
    return value ? value->asBool() : false;
}

std::string getString(const std::string& key, const std::string& fallback)
{
    const auto value = storedOf(key, store::Value::Kind::String, "String");
    return value ? value->asString() : fallback;
}

std::int64_t getInt(const std::string& key, std::int64_t fallback)
{
    const auto value = storedOf(key, store::Value::Kind::Int, "int");
    return value ? value->asInt() : fallback;
}

void setBool(const std::string& key, bool value)
{
    prefBox().put(key, store::Value(value));
}

void setInt(const std::string& key, std::int64_t value)
{
    prefBox().put(key, store::Value(value));
}

void setString(const std::string& key, const std::string& value)
{
    prefBox().put(key, store::Value(value));
}

void setAll(std::vector<std::pair<std::string, store::Value>> entries)
{
    std::vector<std::pair<store::Key, store::Value>> keyed;
    keyed.reserve(entries.size());
    for (auto& [key, value] : entries) {
        keyed.emplace_back(store::Key(key), std::move(value));
    }
    prefBox().putAll(std::move(keyed));
}

} // namespace zorv::Pref
