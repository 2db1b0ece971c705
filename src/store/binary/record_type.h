#pragma once

#include <concepts>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace zorv::store {

class NuskObject;

// Declares the registered base kinds of a record kind, so that a value of the
// derived kind can be written by an adapter registered for a base:
//   template <> struct NuskRecordBases<Derived> { using type = std::tuple<Base>; };
template <class T> struct NuskRecordBases {
    using type = std::tuple<>;
};

// The run-time description of one C++ type held as a record value.
// One instance per type (RecordType::of<T>()), compared by address.
struct RecordType {
    struct Base {
        const RecordType* type;
        void* (*cast)(void*);
    };

    std::type_index type;
    std::string name;
    bool (*equals)(const void*, const void*);
    NuskObject* (*boundObject)(void*);
    std::vector<Base> bases;

    template <class T> static const RecordType& of();

    // The cast of a pointer to this kind into one to `base`, or nullptr when
    // `base` is neither this kind nor one of its declared bases.
    void* castTo(const RecordType& base, void* object) const;
    bool belongsTo(const RecordType& kind) const;
};

// The type's name without namespaces, as used in messages ("OrderModel").
std::string shortTypeName(const std::type_info& info);

namespace detail {

template <class T> bool recordEquals(const void* a, const void* b)
{
    if constexpr (std::equality_comparable<T>) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    } else {
        return a == b;
    }
}

template <class T> NuskObject* recordBoundObject(void* p)
{
    if constexpr (std::is_base_of_v<NuskObject, T>) {
        return static_cast<NuskObject*>(static_cast<T*>(p));
    } else {
        (void)p;
        return nullptr;
    }
}

template <class T, class B> void* castToBase(void* p)
{
    return static_cast<B*>(static_cast<T*>(p));
}

template <class T, class... B> std::vector<RecordType::Base> recordBases(std::tuple<B...>*)
{
    return {RecordType::Base {&RecordType::of<B>(), &castToBase<T, B>}...};
}

} // namespace detail

template <class T> const RecordType& RecordType::of()
{
    static const RecordType type {std::type_index(typeid(T)), shortTypeName(typeid(T)),
        &detail::recordEquals<T>, &detail::recordBoundObject<T>,
        detail::recordBases<T>(static_cast<typename NuskRecordBases<T>::type*>(nullptr))};
    return type;
}

} // namespace zorv::store
