#pragma once

#include "store/binary/errors.h"
#include "store/binary/record_type.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zorv::store {

class Value;
class NuskListImpl;
struct MapEntry;

using Bytes = std::vector<std::uint8_t>;
using IntList = std::vector<std::int64_t>;
using DoubleList = std::vector<double>;
using BoolList = std::vector<bool>;
using StringList = std::vector<std::string>;
using List = std::vector<Value>;
// A map keeps its entries in insertion order; that is the order written.
using Map = std::vector<MapEntry>;
using NuskListPtr = std::shared_ptr<NuskListImpl>;

// A record or enumeration value handled by a registered adapter. The object
// is shared: copies of a Value refer to the same instance, which is what
// bound records (NuskObject) rely on.
struct RecordRef {
    std::shared_ptr<void> object;
    const RecordType* type = nullptr;
};

// Every storable value. The alternative chosen is the value's tag:
// the typed lists (IntList, DoubleList, BoolList, StringList) are tags 6..9,
// the general List tag 10, whatever their elements.
class Value {
public:
    enum class Kind {
        Null,
        Int,
        Double,
        Bool,
        String,
        Bytes,
        IntList,
        DoubleList,
        BoolList,
        StringList,
        List,
        Map,
        NuskList,
        Record,
    };

    Value() = default;
    Value(std::nullptr_t) { } // NOLINT
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I v)
        : v_(static_cast<std::int64_t>(v)) // NOLINT
    { }
    Value(bool v)
        : v_(v)
    { } // NOLINT
    Value(double v)
        : v_(v)
    { } // NOLINT
    Value(float v)
        : v_(static_cast<double>(v))
    { } // NOLINT
    Value(std::string v)
        : v_(std::move(v))
    { } // NOLINT
    Value(std::string_view v)
        : v_(std::string(v))
    { } // NOLINT
    Value(const char* v)
        : v_(std::string(v))
    { } // NOLINT
    Value(store::Bytes v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::IntList v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::DoubleList v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::BoolList v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::StringList v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::List v)
        : v_(std::move(v))
    { } // NOLINT
    Value(store::Map v); // NOLINT
    Value(NuskListPtr v)
        : v_(std::move(v))
    { } // NOLINT
    Value(RecordRef v)
        : v_(std::move(v))
    { } // NOLINT

    // A record or enumeration value: a new shared instance holding `value`.
    template <class T> static Value record(T value)
    {
        return record<T>(std::make_shared<T>(std::move(value)));
    }
    // A record value that is this very instance (bound records keep identity).
    template <class T> static Value record(std::shared_ptr<T> instance)
    {
        if (!instance) {
            return Value();
        }
        return Value(RecordRef {std::shared_ptr<void>(std::move(instance)), &RecordType::of<T>()});
    }

    // Converts a C++ value by its type: numbers, booleans and texts to their
    // own kinds, std::optional to null or its content, std::vector of a typed
    // list kind to that list, std::vector of anything else to a general list,
    // Value unchanged, any other type to a record.
    template <class T> static Value from(const T& v);

    // The inverse of from(): a type error when the value is of another kind.
    // An integer list accepts tag 6 or a general list of integers (likewise
    // for the other typed lists), as a file from elsewhere may hold either.
    template <class T> T to() const;

    Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
    bool isNull() const noexcept { return kind() == Kind::Null; }
    bool isInt() const noexcept { return kind() == Kind::Int; }
    bool isDouble() const noexcept { return kind() == Kind::Double; }
    bool isBool() const noexcept { return kind() == Kind::Bool; }
    bool isString() const noexcept { return kind() == Kind::String; }
    bool isRecord() const noexcept { return kind() == Kind::Record; }

    std::int64_t asInt() const { return get<std::int64_t>("int"); }
    double asDouble() const { return get<double>("double"); }
    bool asBool() const { return get<bool>("bool"); }
    const std::string& asString() const { return get<std::string>("String"); }
    const store::Bytes& asBytes() const { return get<store::Bytes>("Uint8List"); }
    const store::IntList& asIntList() const { return get<store::IntList>("List<int>"); }
    const store::DoubleList& asDoubleList() const { return get<store::DoubleList>("List<double>"); }
    const store::BoolList& asBoolList() const { return get<store::BoolList>("List<bool>"); }
    const store::StringList& asStringList() const { return get<store::StringList>("List<String>"); }
    const store::List& asList() const { return get<store::List>("List"); }
    const store::Map& asMap() const;
    const NuskListPtr& asNuskList() const { return get<NuskListPtr>("NuskList"); }
    const RecordRef& asRecord() const { return get<RecordRef>("record"); }

    // The record type of a record value, nullptr for every other kind.
    const RecordType* recordType() const noexcept;

    // Whether this is a record of kind T (or of a kind declaring T as a base).
    template <class T> bool is() const noexcept
    {
        const RecordType* t = recordType();
        return t != nullptr && t->belongsTo(RecordType::of<T>());
    }
    // The record as T; NuskTypeError when it is not one.
    template <class T> const T& as() const
    {
        return *static_cast<const T*>(recordObject(RecordType::of<T>()));
    }
    template <class T> std::shared_ptr<T> recordPtr() const
    {
        void* p = recordObject(RecordType::of<T>());
        return std::shared_ptr<T>(asRecord().object, static_cast<T*>(p));
    }

    // The name of the value's kind, as in messages ("int", "OrderModel").
    std::string typeName() const;
    std::string toString() const;

    friend bool operator==(const Value& a, const Value& b);

    // Agrees with ==: a record hashes by its kind alone (its fields belong to
    // its own type), a linked list by its identity.
    std::size_t hash() const;

private:
    template <class A> const A& get(const char* expected) const
    {
        if (const A* p = std::get_if<A>(&v_)) {
            return *p;
        }
        throwTypeError(expected);
    }
    [[noreturn]] void throwTypeError(const std::string& expected) const;
    void* recordObject(const RecordType& wanted) const;

    std::variant<std::monostate, std::int64_t, double, bool, std::string, store::Bytes,
        store::IntList, store::DoubleList, store::BoolList, store::StringList, store::List,
        std::shared_ptr<store::Map>, NuskListPtr, RecordRef>
        v_;
};

struct MapEntry {
    Value key;
    Value value;
    friend bool operator==(const MapEntry&, const MapEntry&) = default;
};

inline Value::Value(store::Map v)
    : v_(std::make_shared<store::Map>(std::move(v)))
{ }

inline const store::Map& Value::asMap() const
{
    return *get<std::shared_ptr<store::Map>>("Map");
}

namespace detail {

template <class T> struct IsOptional : std::false_type { };
template <class T> struct IsOptional<std::optional<T>> : std::true_type { };
template <class T> struct IsVector : std::false_type { };
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { };

template <class T>
inline constexpr bool kIsTypedList
    = std::is_same_v<T,
          Bytes> || std::is_same_v<T, IntList> || std::is_same_v<T, DoubleList> || std::is_same_v<T, BoolList> || std::is_same_v<T, StringList> || std::is_same_v<T, List>;

template <class T>
inline constexpr bool kIsPlain
    = std::is_same_v<T,
          Value> || std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, std::string> || (std::is_integral_v<T> && !std::is_same_v<T, bool>)
    || std::is_same_v<T, Map> || std::is_same_v<T, NuskListPtr> || kIsTypedList<T>;

} // namespace detail

template <class T> Value Value::from(const T& v)
{
    if constexpr (detail::kIsPlain<T>) {
        return Value(v);
    } else if constexpr (detail::IsOptional<T>::value) {
        return v ? Value::from(*v) : Value();
    } else if constexpr (detail::IsVector<T>::value) {
        // The declared element type chooses the typed list, whatever its width.
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, bool>) {
            return Value(store::BoolList(v.begin(), v.end()));
        } else if constexpr (std::is_integral_v<E>) {
            store::IntList ints;
            ints.reserve(v.size());
            for (const auto& e : v) {
                ints.push_back(static_cast<std::int64_t>(e));
            }
            return Value(std::move(ints));
        } else if constexpr (std::is_floating_point_v<E>) {
            return Value(store::DoubleList(v.begin(), v.end()));
        } else if constexpr (std::is_same_v<E, std::string>) {
            return Value(store::StringList(v.begin(), v.end()));
        } else {
            store::List list;
            list.reserve(v.size());
            for (const auto& e : v) {
                list.push_back(Value::from(e));
            }
            return Value(std::move(list));
        }
    } else {
        return Value::record<T>(v);
    }
}

template <class T> T Value::to() const
{
    if constexpr (std::is_same_v<T, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<T, bool>) {
        return asBool();
    } else if constexpr (std::is_same_v<T, double>) {
        return asDouble();
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(asDouble());
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(asInt());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return asString();
    } else if constexpr (std::is_same_v<T, store::Map>) {
        return asMap();
    } else if constexpr (std::is_same_v<T, NuskListPtr>) {
        return asNuskList();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (isNull()) {
            return std::nullopt;
        }
        return to<typename T::value_type>();
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (
            std::is_same_v<T,
                store::
                    Bytes> || std::is_same_v<T, store::IntList> || std::is_same_v<T, store::DoubleList> || std::is_same_v<T, store::BoolList> || std::is_same_v<T, store::StringList>) {
            if (const T* typed = std::get_if<T>(&v_)) {
                return *typed;
            }
        }
        if constexpr (std::is_same_v<T, store::List>) {
            return asList();
        } else if constexpr (
            !std::is_same_v<E,
                std::
                    uint8_t> && (std::is_integral_v<E> || std::is_floating_point_v<E> || std::is_same_v<E, std::string>)) {
            // A typed list of another declared width (std::vector<int> from tag 6, ...).
            using Typed = std::conditional_t<std::is_same_v<E, bool>, store::BoolList,
                std::conditional_t<std::is_integral_v<E>, store::IntList,
                    std::conditional_t<std::is_floating_point_v<E>, store::DoubleList,
                        store::StringList>>>;
            if (const Typed* typed = std::get_if<Typed>(&v_)) {
                T out;
                out.reserve(typed->size());
                for (const auto& e : *typed) {
                    out.push_back(Value(e).template to<E>());
                }
                return out;
            }
            const store::List& list = asList();
            T out;
            out.reserve(list.size());
            for (const Value& e : list) {
                out.push_back(e.to<E>());
            }
            return out;
        } else {
            const store::List& list = asList();
            T out;
            out.reserve(list.size());
            for (const Value& e : list) {
                out.push_back(e.to<E>());
            }
            return out;
        }
    } else {
        return as<T>();
    }
}

} // namespace zorv::store

template <> struct std::hash<zorv::store::Value> {
    std::size_t operator()(const zorv::store::Value& v) const { return v.hash(); }
};
