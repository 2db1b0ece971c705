#pragma once

#include "store/binary/key.h"
#include "store/binary/value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::store {

class BoxBase;
class TypeRegistryImpl;

// A list of bound records of one box, stored as the box name and the keys of
// its records. Resolved into the records on first use; records that leave
// their box drop out of it. Its elements are record values whose type derives
// from NuskObject.
class NuskListImpl : public std::enable_shared_from_this<NuskListImpl> {
public:
    // `root` looks up the box by name; it must outlive the list.
    NuskListImpl(std::string boxName, std::vector<Key> keys, const TypeRegistryImpl* root);

    const std::string& boxName() const noexcept { return boxName_; }
    // The list's box, found on first use and kept.
    std::shared_ptr<BoxBase> box();
    // The resolved elements.
    const std::vector<Value>& delegate();

    std::size_t length() { return delegate().size(); }
    bool isEmpty() { return delegate().empty(); }
    const Value& at(std::size_t index);
    const Value& first();
    bool contains(const Value& record);
    // Fails with a concurrent-modification error when the length changes.
    void forEach(const std::function<void(const Value&)>& action);

    void add(const Value& record);
    void set(std::size_t index, const Value& record);
    // Only shortening is possible: the list cannot hold absent elements.
    void setLength(std::size_t length);
    void removeAt(std::size_t index);
    bool remove(const Value& record);
    void removeLast();
    void sort(const std::function<bool(const Value&, const Value&)>& less);

    // The keys of the resolved elements, as the writer stores them.
    std::vector<Key> keysToWrite();

    void invalidate() noexcept { invalidated_ = true; }
    bool hasResolved() const noexcept { return resolved_.has_value(); }

private:
    void checkElement(const Value& record);

    std::string boxName_;
    std::vector<Key> keys_;
    const TypeRegistryImpl* root_;
    std::optional<std::vector<Value>> resolved_;
    std::shared_ptr<BoxBase> box_;
    bool invalidated_ = false;
};

// The bound-record part of a record value, or nullptr.
class NuskObject;
NuskObject* boundObjectOf(const Value& value) noexcept;

} // namespace zorv::store
