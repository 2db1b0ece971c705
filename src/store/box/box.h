#pragma once

#include "store/box/box_impl.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorv::store {

class BoxListenable;

// A handle to an open box of record type T; Box<Value> is the untyped box.
// Handles are cheap to copy and all refer to the same open box. Writes
// change memory at once, then write and sync the box file before they
// return; a failed write is taken back (with change events) and throws.
template <class T> class Box {
public:
    // Walks the values in key order (integer keys ascending, then texts);
    // a value of another type throws NuskTypeError when it is reached.
    // Valid while the box is not written.
    class ValuesView {
    public:
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            using pointer = const T*;
            using reference = const T&;

            iterator() = default;
            explicit iterator(Keystore::List::Iterator it)
                : it_(it)
            { }
            const T& operator*() const { return Box::unwrap(it_.value().value); }
            const T* operator->() const { return &**this; }
            Key key() const { return it_.key().toKey(); }
            iterator& operator++()
            {
                ++it_;
                return *this;
            }
            void operator++(int) { ++it_; }
            bool operator==(const iterator& o) const { return it_ == o.it_; }

        private:
            Keystore::List::Iterator it_;
        };

        explicit ValuesView(std::shared_ptr<BoxBaseImpl> box)
            : box_(std::move(box))
        { }
        iterator begin() const { return iterator(box_->begin()); }
        iterator end() const { return iterator(box_->end()); }
        std::vector<T> toList() const { return std::vector<T>(begin(), end()); }

    private:
        std::shared_ptr<BoxBaseImpl> box_;
    };

    Box() = default;
    explicit Box(std::shared_ptr<BoxBaseImpl> impl)
        : impl_(std::move(impl))
    { }

    const std::string& name() const { return impl_->name(); }
    bool isOpen() const { return impl_ && impl_->isOpen(); }
    const std::filesystem::path& path() const { return impl_->path(); }

    // A copy of the value under `key`, or none.
    std::optional<T> get(const Key& key) const
    {
        const Value* v = impl_->find(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        return unwrap(*v);
    }
    // The stored instance itself (bound records keep their identity).
    std::shared_ptr<T> getShared(const Key& key) const requires(!std::is_same_v<T, Value>)
    {
        const Value* v = impl_->find(key);
        return v == nullptr ? nullptr : v->template recordPtr<T>();
    }
    bool containsKey(const Key& key) const { return impl_->containsKey(key); }
    std::size_t length() const { return impl_->length(); }
    bool isEmpty() const { return length() == 0; }
    bool isNotEmpty() const { return length() != 0; }
    std::vector<Key> keys() const { return impl_->keys(); }
    ValuesView values() const
    {
        (void)impl_->begin(); // refuses a closed box now, not at the first step
        return ValuesView(impl_);
    }

    void put(const Key& key, T value) { impl_->put(key, wrap(std::move(value))); }
    // Stores this very instance (a bound record is bound to it).
    void put(const Key& key, std::shared_ptr<T> instance) requires(!std::is_same_v<T, Value>)
    {
        impl_->put(key, Value::record<T>(std::move(instance)));
    }
    void putAll(std::vector<std::pair<Key, T>> entries)
    {
        std::vector<std::pair<Key, Value>> values;
        values.reserve(entries.size());
        for (auto& [k, v] : entries) {
            values.emplace_back(std::move(k), wrap(std::move(v)));
        }
        impl_->putAll(std::move(values));
    }
    std::int64_t add(T value) { return impl_->add(wrap(std::move(value))); }
    void deleteKey(const Key& key) { impl_->deleteKey(key); }
    void deleteAll(const std::vector<Key>& keys) { impl_->deleteAll(keys); }
    std::size_t clear() { return impl_->clear(); }
    void compact() { impl_->compact(); }
    void awaitCompaction() { impl_->awaitCompaction(); }
    void close()
    {
        if (impl_) {
            impl_->close();
        }
    }

    // Change events, delivered through the root's post after the call that
    // caused them has returned.
    Subscription watch(BoxEventListener listener) const
    {
        return impl_->watch(std::move(listener));
    }
    std::shared_ptr<BoxListenable> listenable() const;

    BoxBaseImpl& impl() const { return *impl_; }
    const std::shared_ptr<BoxBaseImpl>& implPtr() const { return impl_; }

    static const T& unwrap(const Value& v)
    {
        if constexpr (std::is_same_v<T, Value>) {
            return v;
        } else {
            return v.template as<T>();
        }
    }
    // The record as a new instance among the box's own (see BlockArena).
    Value wrap(T v) const
    {
        if constexpr (std::is_same_v<T, Value>) {
            return v;
        } else {
            return Value::record<T>(makeSharedIn<T>(impl_->keystore().arena(), std::move(v)));
        }
    }

private:
    std::shared_ptr<BoxBaseImpl> impl_;
};

} // namespace zorv::store

#include "store/box/box_listenable.h"

template <class T>
std::shared_ptr<zorv::store::BoxListenable> zorv::store::Box<T>::listenable() const
{
    return std::make_shared<BoxListenable>(impl_);
}
