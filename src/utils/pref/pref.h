#pragma once

#include "store/binary/value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

// The settings and the facts of the current sign-in: entries of the untyped
// box "prefs", keyed by text (PrefKeys), each key always of one kind.
// Getters answer from the box's memory; setters return once the entry is in
// the box file and throw when the write fails. A getter that finds a value of
// another kind under its key (from another version, or a file put back from
// elsewhere) takes it as absent, gives its default and tells it on standard
// error: no odd entry stops the till. The box must be open
// (start-up opens it before anything reads a preference).
namespace Pref {

bool getBool(const std::string& key);
std::string getString(const std::string& key, const std::string& fallback);
std::int64_t getInt(const std::string& key, std::int64_t fallback);

void setBool(const std::string& key, bool value);
void setInt(const std::string& key, std::int64_t value);
void setString(const std::string& key, const std::string& value);
// Several entries in one write of the box: all of them are stored, or (when the write fails)
// none. Give texts as std::string: a bare literal would be taken for a boolean.
void setAll(std::vector<std::pair<std::string, store::Value>> entries);

} // namespace Pref
} // namespace zorv
