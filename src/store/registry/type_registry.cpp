/*
 * Holds type adapters in registration order and finds one either by the stored type id byte or by
 * a value's record type. indexByTypeId_ maps each of the 256 stored ids to a slot in adapters_;
 * valueCache_ remembers, for each record type, the slot that the last search found. Every
 * registration clears that cache, since a new adapter can change which one a type resolves to.
 */
#include "store/registry/type_registry.h"

#include "store/binary/errors.h"
#include "store/binary/format.h"

#include <iostream>

namespace zorv::store {

ConsoleSink standardConsole()
{
    return [](const std::string& line) { std::cout << line << std::endl; };
}

TypeRegistryImpl::TypeRegistryImpl(ConsoleSink console)
    : console_(std::move(console))
{
    // -1 marks a stored id with no adapter.
    indexByTypeId_.fill(-1);
}

void TypeRegistryImpl::registerAdapterFor(
    const RecordType* kind, std::shared_ptr<const TypeAdapter> adapter, bool internal)
{
    if (!adapter) {
        throw std::invalid_argument("registerAdapter needs an adapter.");
    }
    if (kind == nullptr && console_) {
        console_("Registering type adapters for dynamic type is must be avoided, otherwise all "
                 "the write requests to Nusk will be handled by given adapter. Please explicitly "
                 "provide adapter type on registerAdapter method to avoid this kind of issues. "
                 "For example if you want to register MyTypeAdapter for MyType class you can "
                 "call like this: registerAdapter<MyType>(MyTypeAdapter())");
    }
    const int id = adapter->typeId();
    int stored = id;
    // Application ids are shifted by kAppTypeOffset and may not take an id that is already used;
    // internal ids are stored unshifted and may replace an adapter, which then keeps its slot.
    if (!internal) {
        if (id < 0 || id > format::kMaxAppTypeId) {
            throw NuskError("TypeId " + std::to_string(id) + " not allowed.");
        }
        stored = id + format::kAppTypeOffset;
        if (indexByTypeId_[static_cast<std::size_t>(stored)] >= 0) {
            throw NuskError(
                "There is already a TypeAdapter for typeId " + std::to_string(id) + ".");
        }
    } else if (stored < 0 || stored > 255) {
        throw NuskError("TypeId " + std::to_string(id) + " not allowed.");
    }
    ResolvedAdapter resolved {kind, std::move(adapter), stored};
    int& slot = indexByTypeId_[static_cast<std::size_t>(stored)];
    if (slot >= 0) {
        adapters_[static_cast<std::size_t>(slot)] = std::move(resolved);
    } else {
        slot = static_cast<int>(adapters_.size());
        adapters_.push_back(std::move(resolved));
    }
    valueCache_.clear();
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int typeId) const noexcept
{
    // Ids outside one byte have no adapter and give nullptr instead of indexing past the table.
    if (typeId < 0 || typeId > 255) {
        return nullptr;
    }
    const int slot = indexByTypeId_[static_cast<std::size_t>(typeId)];
    return slot < 0 ? nullptr : &adapters_[static_cast<std::size_t>(slot)];
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const Value& value) const
{
    const RecordType* type = value.recordType();
    if (type != nullptr) {
        if (auto it = valueCache_.find(type); it != valueCache_.end()) {
            return it->second < 0 ? nullptr : &adapters_[static_cast<std::size_t>(it->second)];
        }
    }
    int found = -1;
    // An adapter whose kind is exactly the value's type wins at once; otherwise the first adapter
    // with no kind, or whose kind the type belongs to, is kept. A value without a record type
    // matches only an adapter with no kind.
    for (std::size_t i = 0; i < adapters_.size(); ++i) {
        const RecordType* kind = adapters_[i].kind;
        if (kind != nullptr && kind == type) {
            found = static_cast<int>(i);
            break;
        }
        if (found < 0 && (kind == nullptr || (type != nullptr && type->belongsTo(*kind)))) {
            found = static_cast<int>(i);
        }
    }
    // A miss is cached as -1 as well, so later lookups for that type skip the scan; values without
    // a record type are never cached.
    if (type != nullptr) {
        valueCache_.emplace(type, found);
    }
    return found < 0 ? nullptr : &adapters_[static_cast<std::size_t>(found)];
}

std::shared_ptr<BoxBase> TypeRegistryImpl::getBoxWithoutCheckInternal(const std::string&) const
{
    return nullptr;
}

} // namespace zorv::store
