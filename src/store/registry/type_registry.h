#pragma once

#include "store/binary/value.h"
#include "store/registry/type_adapter.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zorv::store {

class BoxBase;

// Receives the engine's console lines ("Recovering corrupted box.", ...).
using ConsoleSink = std::function<void(const std::string& line)>;
ConsoleSink standardConsole();

// One registration: the value kind it was registered for (nullptr is the
// general kind that every value has), the adapter and its stored type number.
struct ResolvedAdapter {
    const RecordType* kind = nullptr;
    std::shared_ptr<const TypeAdapter> adapter;
    int typeId = 0;
};

// The registered adapters, in registration order. Registered at start-up,
// then only read.
class TypeRegistryImpl {
public:
    explicit TypeRegistryImpl(ConsoleSink console = standardConsole());
    virtual ~TypeRegistryImpl() = default;
    TypeRegistryImpl(const TypeRegistryImpl&) = delete;
    TypeRegistryImpl& operator=(const TypeRegistryImpl&) = delete;

    // Registers `adapter` for the values of type T (T = Value: every value).
    // Application ids must lie in 0..223 and be new; `internal` (the engine's
    // own adapters) stores the id as it is, without either test.
    template <class T>
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter, bool internal = false)
    {
        if constexpr (std::is_same_v<T, Value>) {
            registerAdapterFor(nullptr, std::move(adapter), internal);
        } else {
            registerAdapterFor(&RecordType::of<T>(), std::move(adapter), internal);
        }
    }
    void registerAdapterFor(
        const RecordType* kind, std::shared_ptr<const TypeAdapter> adapter, bool internal);

    const ResolvedAdapter* findAdapterForTypeId(int typeId) const noexcept;
    // The exact kind wins; otherwise the first registered base kind; or none.
    const ResolvedAdapter* findAdapterForValue(const Value& value) const;

    const std::vector<ResolvedAdapter>& adapters() const noexcept { return adapters_; }

    // The open box of that (lower-case) name for a linked record list, or
    // nullptr. The engine root answers it; a bare registry knows no boxes.
    virtual std::shared_ptr<BoxBase> getBoxWithoutCheckInternal(const std::string& name) const;

    const ConsoleSink& console() const noexcept { return console_; }

protected:
    void setConsole(ConsoleSink console) { console_ = std::move(console); }

private:
    std::vector<ResolvedAdapter> adapters_;
    std::array<int, 256> indexByTypeId_;
    mutable std::unordered_map<const RecordType*, int> valueCache_;
    ConsoleSink console_;
};

} // namespace zorv::store
