/*
 * Walks a RecordType's declared bases depth-first. castTo applies each Base cast on the way down,
 * belongsTo asks the same question without casting, and shortTypeName builds the names used in
 * messages.
 */
#include "store/binary/record_type.h"

#include <cstdlib>
#include <memory>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace zorv::store {

void* RecordType::castTo(const RecordType& base, void* object) const
{
    if (&base == this) {
        return object;
    }
    for (const Base& b : bases) {
        if (b.type == &base) {
            return b.cast(object);
        }
        // The pointer is cast to this base before recursing, so a base of a base receives a
        // pointer already adjusted through every step.
        if (void* p = b.type->castTo(base, b.cast(object))) {
            return p;
        }
    }
    return nullptr;
}

bool RecordType::belongsTo(const RecordType& kind) const
{
    if (&kind == this) {
        return true;
    }
    for (const Base& b : bases) {
        if (b.type->belongsTo(kind)) {
            return true;
        }
    }
    return false;
}

std::string shortTypeName(const std::type_info& info)
{
    std::string name = info.name();
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) {
        name = demangled.get();
    }
#endif
    // Drop the namespaces of the outer name, keep template arguments whole.
    const auto angle = name.find('<');
    const auto head = name.substr(0, angle);
    const auto colons = head.rfind("::");
    if (colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

} // namespace zorv::store
