/*
 * Supplies gtest printers for Value, Key and Frame so failed assertions show readable values. It
 * also provides hex conversions for writing expected byte layouts, a helper that turns a thrown
 * exception into its message, and a BoxBase stub that is always open and finds no value for any
 * key.
 */
#pragma once

#include "store/binary/frame.h"
#include "store/binary/value.h"
#include "store/box/box_base.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zorv::store {

inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << v.typeName() << " " << v.toString();
}
inline void PrintTo(const Key& k, std::ostream* os)
{
    *os << (k.isInt() ? "int " : "text ") << k.toString();
}
inline void PrintTo(const Frame& f, std::ostream* os)
{
    *os << f.toString();
}

} // namespace zorv::store

namespace zorv::store::test {

// "0D 00 00 00" <-> bytes, so byte layouts in tests read like the format.
inline std::vector<std::uint8_t> hexBytes(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits.push_back(c);
        }
    }
    // Spaces are dropped first and the digits are then parsed in pairs, so a trailing odd digit is
    // ignored: "0D 0" gives the single byte 0x0D.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline std::string hexOf(std::span<const std::uint8_t> bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            s.push_back(' ');
        }
        // The high nibble comes first, then the low nibble, each indexing the digit table: 0x3B
        // becomes "3B".
        s.push_back(digits[bytes[i] >> 4]);
        s.push_back(digits[bytes[i] & 0xF]);
    }
    return s;
}

// What a call throws, or "no error".
inline std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// A box that holds nothing, for the parts of the engine that ask a box for values.
class NoBox final : public BoxBase {
public:
    explicit NoBox(std::string name = "test")
        : name_(std::move(name))
    { }
    const std::string& name() const noexcept override { return name_; }
    bool isOpen() const noexcept override { return true; }
    std::optional<Value> getValue(const Key&) const override { return std::nullopt; }

private:
    std::string name_;
};

} // namespace zorv::store::test
