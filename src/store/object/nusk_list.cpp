/*
 * Keeps a list of records of one box, stored as keys and turned into record values on first use.
 * delegate() is the hub that every element access goes through: on first call it finds the box
 * through box(), fetches each key's value, skips keys with no value and links each record to this
 * list. Mutators keep each record's per-list link count equal to how often the resolved vector
 * holds it, linking before storing and unlinking after dropping. A disposed record marks the list
 * invalidated, and the next delegate() call drops every element whose record no longer counts a
 * link to this list.
 */
#include "store/object/nusk_list.h"

#include "store/binary/errors.h"
#include "store/box/box_base.h"
#include "store/object/nusk_object.h"
#include "store/registry/type_registry.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zorv::store {

// A value without a record type yields nullptr without touching asRecord(); otherwise the record
// type maps the record instance to its NuskObject part.
NuskObject* boundObjectOf(const Value& value) noexcept
{
    const RecordType* type = value.recordType();
    if (type == nullptr) {
        return nullptr;
    }
    return type->boundObject(value.asRecord().object.get());
}

NuskListImpl::NuskListImpl(std::string boxName, std::vector<Key> keys, const TypeRegistryImpl* root)
    : boxName_(std::move(boxName))
    , keys_(std::move(keys))
    , root_(root)
{ }

// The box is cached after the first successful lookup, so later calls neither ask the root again
// nor throw. With no root, or no box of that name, it throws and caches nothing, so a later call
// looks again.
std::shared_ptr<BoxBase> NuskListImpl::box()
{
    if (box_) {
        return box_;
    }
    // The root compares box names in lower case.
    std::shared_ptr<BoxBase> found = root_ ? root_->getBoxWithoutCheckInternal(boxName_) : nullptr;
    if (!found) {
        throw NuskError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
    }
    box_ = std::move(found);
    return box_;
}

// Three cases: an invalidated list that was already resolved is filtered, a resolved list is
// returned as is, and an unresolved list is built from keys_.
const std::vector<Value>& NuskListImpl::delegate()
{
    // An element is kept only while its record still counts at least one link to this list;
    // dispose() clears all links, so every copy of a disposed record drops out. Example: [a, b, a]
    // with b disposed becomes [a, a].
    if (invalidated_ && resolved_) {
        std::vector<Value> kept;
        for (const Value& v : *resolved_) {
            NuskObject* o = boundObjectOf(v);
            if (o != nullptr && o->nuskListCount(*this) > 0) {
                kept.push_back(v);
            }
        }
        resolved_ = std::move(kept);
        invalidated_ = false;
        return *resolved_;
    }
    if (resolved_) {
        return *resolved_;
    }
    std::shared_ptr<BoxBase> b = box();
    std::vector<Value> elements;
    // shared_from_this needs the list to be owned by a shared_ptr; records keep only a weak
    // reference to it.
    auto self = shared_from_this();
    for (const Key& key : keys_) {
        std::optional<Value> v = b->getValue(key);
        // A key with no stored value is skipped, so the resolved list can be shorter than keys_.
        if (!v) {
            continue;
        }
        NuskObject* o = boundObjectOf(*v);
        // A stored value that is not a bound record fails the whole resolution and leaves
        // resolved_ unset.
        if (o == nullptr) {
            throw NuskTypeError("type '" + v->typeName()
                + "' is not a subtype of type "
                  "'NuskObject'");
        }
        // One link per occurrence: a key listed twice links its record twice, which is the count
        // that filtering and unlinking rely on.
        o->linkNuskList(self);
        elements.push_back(std::move(*v));
    }
    resolved_ = std::move(elements);
    return *resolved_;
}

const Value& NuskListImpl::at(std::size_t index)
{
    const auto& d = delegate();
    if (index >= d.size()) {
        throw std::out_of_range("Index out of range: " + std::to_string(index));
    }
    return d[index];
}

const Value& NuskListImpl::first()
{
    // The second delegate() call returns the vector the first one resolved.
    if (delegate().empty()) {
        throw std::out_of_range("No element");
    }
    return delegate().front();
}

bool NuskListImpl::contains(const Value& record)
{
    const auto& d = delegate();
    return std::find(d.begin(), d.end(), record) != d.end();
}

void NuskListImpl::forEach(const std::function<void(const Value&)>& action)
{
    // The length is taken once and checked again after each action, so an action that adds or
    // removes elements makes this throw after it returns; replacing an element through set() keeps
    // the length.
    const std::size_t n = length();
    for (std::size_t i = 0; i < n; ++i) {
        action(delegate()[i]);
        if (length() != n) {
            throw std::logic_error("Concurrent modification during iteration.");
        }
    }
}

void NuskListImpl::checkElement(const Value& record)
{
    NuskObject* o = boundObjectOf(record);
    // The record must be bound to the very box object that box() returns; an unbound record or one
    // from another box throws, and box() itself throws if the box is not open.
    if (o == nullptr || o->box() != box().get()) {
        throw NuskError("NuskObjects needs to be in the box \"" + boxName_ + "\".");
    }
}

void NuskListImpl::add(const Value& record)
{
    checkElement(record);
    // Resolving first matters: a later first resolution would start from keys_, which does not
    // hold the new record.
    delegate();
    boundObjectOf(record)->linkNuskList(shared_from_this());
    resolved_->push_back(record);
}

void NuskListImpl::set(std::size_t index, const Value& record)
{
    checkElement(record);
    // delegate() returns a reference to resolved_, which this object owns, so casting away const
    // to edit it in place is valid.
    auto& d = const_cast<std::vector<Value>&>(delegate());
    if (index >= d.size()) {
        throw std::out_of_range("Index out of range: " + std::to_string(index));
    }
    // The new record is linked before the old one is unlinked, so setting an index to the record
    // it already holds moves its count 1 to 2 to 1, never through 0, which would erase its link
    // entry.
    boundObjectOf(record)->linkNuskList(shared_from_this());
    Value old = std::move(d[index]);
    d[index] = record;
    if (NuskObject* o = boundObjectOf(old)) {
        o->unlinkNuskList(*this);
    }
}

void NuskListImpl::setLength(std::size_t length)
{
    auto& d = const_cast<std::vector<Value>&>(delegate());
    // Growing would need placeholder elements, which the list cannot hold; an equal length changes
    // nothing.
    if (length > d.size()) {
        throw std::invalid_argument("A linked record list cannot grow by setting its length.");
    }
    // Every dropped element is unlinked, once per occurrence, before resize destroys it.
    for (std::size_t i = length; i < d.size(); ++i) {
        if (NuskObject* o = boundObjectOf(d[i])) {
            o->unlinkNuskList(*this);
        }
    }
    d.resize(length);
}

void NuskListImpl::removeAt(std::size_t index)
{
    const std::size_t n = length();
    if (index >= n) {
        throw std::out_of_range("Index out of range: " + std::to_string(index));
    }
    // Shift through set-at-index, then drop the last, so links stay counted.
    for (std::size_t i = index; i + 1 < n; ++i) {
        Value next = delegate()[i + 1];
        set(i, next);
    }
    // Example: removing index 0 of [a, b, c] gives [b, c, c] after the shifts; this drops the last
    // c and unlinks it once, leaving a unlinked and b and c linked once each.
    setLength(n - 1);
}

bool NuskListImpl::remove(const Value& record)
{
    const auto& d = delegate();
    auto it = std::find(d.begin(), d.end(), record);
    if (it == d.end()) {
        return false;
    }
    // Only the first equal element is removed. The list is resolved and not invalidated in
    // between, so the index still names the same element inside removeAt.
    removeAt(static_cast<std::size_t>(it - d.begin()));
    return true;
}

void NuskListImpl::removeLast()
{
    const std::size_t n = length();
    if (n == 0) {
        throw std::out_of_range("No element");
    }
    setLength(n - 1);
}

void NuskListImpl::sort(const std::function<bool(const Value&, const Value&)>& less)
{
    // A copy is sorted and written back through set(), so each record is linked for its new slot
    // before it is unlinked from its old one and the counts stay equal to occurrences; stable_sort
    // keeps equal elements in their order.
    std::vector<Value> sorted = delegate();
    std::stable_sort(sorted.begin(), sorted.end(), less);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        set(i, sorted[i]);
    }
}

std::vector<Key> NuskListImpl::keysToWrite()
{
    // Called so that this throws when the box is not open, even if the list is already resolved.
    // Elements whose record has no key are left out.
    box();
    std::vector<Key> keys;
    for (const Value& v : delegate()) {
        NuskObject* o = boundObjectOf(v);
        if (o != nullptr && o->key()) {
            keys.push_back(*o->key());
        }
    }
    return keys;
}

} // namespace zorv::store
