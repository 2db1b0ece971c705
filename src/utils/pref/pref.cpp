#include "utils/pref/pref.h"

#include "store/nusk.h"

#include <optional>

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
} // namespace

bool getBool(const std::string& key)
{
    const auto value = stored(key);
    return value ? value->asBool() : false;
}

std::string getString(const std::string& key, const std::string& fallback)
{
    const auto value = stored(key);
    return value ? value->asString() : fallback;
}

std::int64_t getInt(const std::string& key, std::int64_t fallback)
{
    const auto value = stored(key);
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
