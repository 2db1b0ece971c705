/*
 * Implements the non-template parts of Value: kind names and display text for messages, record
 * lookup through RecordType, and an equality and hash that agree. Both switch on the variant
 * alternative first, so an int 1 and a double 1.0 are never equal. The shared alternatives (map,
 * linked list, record) are handled by hand, and the plain ones are left to std::visit.
 */
#include "store/binary/value.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace zorv::store {

const RecordType* Value::recordType() const noexcept
{
    if (const auto* r = std::get_if<RecordRef>(&v_)) {
        return r->type;
    }
    return nullptr;
}

// Serves as<T> and recordPtr<T>. A value that is not a record fails inside get with the wanted
// name, and a record whose type is neither T nor a declared base of T fails here.
void* Value::recordObject(const RecordType& wanted) const
{
    const RecordRef& r = get<RecordRef>(wanted.name.c_str());
    if (void* p = r.type->castTo(wanted, r.object.get())) {
        return p;
    }
    throwTypeError(wanted.name);
}

std::string Value::typeName() const
{
    switch (kind()) {
    case Kind::Null:
        return "Null";
    case Kind::Int:
        return "int";
    case Kind::Double:
        return "double";
    case Kind::Bool:
        return "bool";
    case Kind::String:
        return "String";
    case Kind::Bytes:
        return "Uint8List";
    case Kind::IntList:
        return "List<int>";
    case Kind::DoubleList:
        return "List<double>";
    case Kind::BoolList:
        return "List<bool>";
    case Kind::StringList:
        return "List<String>";
    case Kind::List:
        return "List";
    case Kind::Map:
        return "Map";
    case Kind::NuskList:
        return "NuskList";
    case Kind::Record:
        // Records report their type's short name, such as "OrderModel".
        return recordType()->name;
    }
    return "unknown";
}

void Value::throwTypeError(const std::string& expected) const
{
    throw NuskTypeError("type '" + typeName() + "' is not a subtype of type '" + expected + "'");
}

namespace {

// Takes the shortest round-trip text from to_chars and marks it as a double when it would read as
// an integer. For example, 3.0 gives "3" and becomes "3.0", while 1e+20 already has an 'e' and
// stays as it is.
std::string doubleText(double d)
{
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, res.ptr);
    if (s.find_first_of(".en") == std::string::npos) {
        s += ".0";
    }
    return s;
}

template <class L, class F> std::string listText(const L& list, F&& each)
{
    std::string s = "[";
    bool first = true;
    for (const auto& e : list) {
        if (!first) {
            s += ", ";
        }
        first = false;
        s += each(e);
    }
    return s + "]";
}

} // namespace

std::string Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Int:
        return std::to_string(asInt());
    case Kind::Double:
        return doubleText(asDouble());
    case Kind::Bool:
        return asBool() ? "true" : "false";
    case Kind::String:
        // Texts appear without quotes, so the string "1" and the int 1 print the same.
        return asString();
    case Kind::Bytes:
        return listText(asBytes(), [](std::uint8_t b) { return std::to_string(b); });
    case Kind::IntList:
        return listText(asIntList(), [](std::int64_t i) { return std::to_string(i); });
    case Kind::DoubleList:
        return listText(asDoubleList(), doubleText);
    case Kind::BoolList:
        return listText(asBoolList(), [](bool b) { return std::string(b ? "true" : "false"); });
    case Kind::StringList:
        return listText(asStringList(), [](const std::string& t) { return t; });
    case Kind::List:
        return listText(asList(), [](const Value& v) { return v.toString(); });
    // Entries print in their stored insertion order.
    case Kind::Map: {
        std::string s = "{";
        bool first = true;
        for (const MapEntry& e : asMap()) {
            if (!first) {
                s += ", ";
            }
            first = false;
            s += e.key.toString() + ": " + e.value.toString();
        }
        return s + "}";
    }
    case Kind::NuskList:
        return "NuskList";
    case Kind::Record:
        return "Instance of '" + recordType()->name + "'";
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    // Different alternatives are never equal, and this check also keeps the std::get below from
    // throwing.
    if (a.v_.index() != b.v_.index()) {
        return false;
    }
    switch (a.kind()) {
    case Value::Kind::Map:
        // Compares the maps' contents, not the shared pointers that copies of a Value hold.
        return a.asMap() == b.asMap();
    case Value::Kind::NuskList:
        // A linked list is equal only to the very same instance.
        return a.asNuskList() == b.asNuskList();
    case Value::Kind::Record: {
        const RecordRef& x = a.asRecord();
        const RecordRef& y = b.asRecord();
        // The same shared instance is equal without calling equals. Otherwise both must have the
        // same type, whose equals compares by address when the type has no ==.
        if (x.object == y.object) {
            return true;
        }
        return x.type == y.type && x.type->equals(x.object.get(), y.object.get());
    }
    default:
        return std::visit(
            [&b](const auto& x) -> bool {
                using X = std::decay_t<decltype(x)>;
                // These alternatives are handled by the cases above; this branch keeps the lambda
                // compilable for them without comparing their pointers.
                if constexpr (
                    std::is_same_v<X,
                        RecordRef> || std::is_same_v<X, std::shared_ptr<Map>> || std::is_same_v<X, NuskListPtr>) {
                    return false;
                } else {
                    return x == std::get<X>(b.v_);
                }
            },
            a.v_);
    }
}

namespace {

// The mixing depends on order: combining h1 then h2 generally differs from h2 then h1, so [1, 2]
// and [2, 1] hash apart.
std::size_t combine(std::size_t seed, std::size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

template <class Range, class Hash> std::size_t hashRange(const Range& range, Hash hash)
{
    // Seeding with the size means an empty range starts at 0 and a one-element range at 1 before
    // any element is mixed in.
    std::size_t seed = range.size();
    for (const auto& element : range) {
        seed = combine(seed, hash(element));
    }
    return seed;
}

} // namespace

std::size_t Value::hash() const
{
    // The alternative index is mixed into every result, so equal payloads under different kinds
    // usually hash apart.
    const std::size_t kind = static_cast<std::size_t>(v_.index());
    switch (this->kind()) {
    case Kind::Null:
        return kind;
    case Kind::Map:
        return combine(kind, hashRange(asMap(), [](const MapEntry& e) {
            return combine(e.key.hash(), e.value.hash());
        }));
    case Kind::NuskList:
        // Hashing by identity matches ==, which compares linked lists by pointer.
        return combine(kind, std::hash<const void*> {}(asNuskList().get()));
    case Kind::Record:
        // Hashing by type alone ignores fields, so records that equals judges equal by their
        // fields still share a hash.
        return combine(kind, std::hash<const void*> {}(asRecord().type));
    case Kind::List:
        return combine(kind, hashRange(asList(), [](const Value& e) { return e.hash(); }));
    default:
        return std::visit(
            [kind](const auto& x) -> std::size_t {
                using X = std::decay_t<decltype(x)>;
                if constexpr (
                    std::is_same_v<X,
                        std::
                            int64_t> || std::is_same_v<X, double> || std::is_same_v<X, bool> || std::is_same_v<X, std::string>) {
                    return combine(kind, std::hash<X> {}(x));
                } else if constexpr (
                    std::is_same_v<X,
                        Bytes> || std::is_same_v<X, IntList> || std::is_same_v<X, DoubleList> || std::is_same_v<X, BoolList> || std::is_same_v<X, StringList>) {
                    using E = typename X::value_type;
                    return combine(
                        kind, hashRange(x, [](const E& e) { return std::hash<E> {}(e); }));
                } else {
                    return kind;
                }
            },
            v_);
    }
    return kind;
}

} // namespace zorv::store
