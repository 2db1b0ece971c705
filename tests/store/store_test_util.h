#pragma once

#include "store/binary/frame.h"
#include "store/binary/value.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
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
        s.push_back(digits[bytes[i] >> 4]);
        s.push_back(digits[bytes[i] & 0xF]);
    }
    return s;
}

} // namespace zorv::store::test
