#pragma once

#include "store/binary/key.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace zorv::store {

class BoxBase;
class NuskListImpl;

// Base of a bound record: a stored record that knows the box and key it is
// stored under. The key index binds it when it takes the record's frame and
// unbinds it when the entry is overwritten by another value, deleted or
// cleared. A copy starts unbound: binding belongs to the instance.
class NuskObject {
public:
    NuskObject() = default;
    NuskObject(const NuskObject&) noexcept { }
    NuskObject& operator=(const NuskObject&) noexcept { return *this; }
    virtual ~NuskObject() = default;

    // The box it is stored in (valid while that box object lives), or null.
    const BoxBase* box() const noexcept { return box_; }
    const std::optional<Key>& key() const noexcept { return key_; }

    // How often the resolved elements of `list` hold this record.
    int nuskListCount(const NuskListImpl& list) const noexcept;

    // Engine internals (the key index and linked lists).
    void bindInternal(const BoxBase& box, const Key& key);
    void linkNuskList(const std::shared_ptr<NuskListImpl>& list);
    void unlinkNuskList(const NuskListImpl& list);
    void dispose();

private:
    struct Link {
        std::weak_ptr<NuskListImpl> list;
        int count = 0;
    };

    const BoxBase* box_ = nullptr;
    std::optional<Key> key_;
    std::unordered_map<const NuskListImpl*, Link> nuskLists_;
};

} // namespace zorv::store
