#pragma once

#include <QString>

namespace zorv {

// One key of an on-screen keypad, told apart by what it does; only a digit key carries a
// value. The pads call back with it, and the controllers act on its kind.
struct KeypadKey {
    enum class Kind { digit, clear, erase, card };

    Kind kind = Kind::digit;
    int digit = 0; // 0 to 9, for a digit key

    // The text on the key's cap: the digit, or "C"; the icon keys have none.
    QString cap() const
    {
        switch (kind) {
        case Kind::digit:
            return QString::number(digit);
        case Kind::clear:
            return QStringLiteral("C");
        case Kind::erase:
        case Kind::card:
            break;
        }
        return {};
    }

    bool operator==(const KeypadKey&) const = default;
};

inline constexpr KeypadKey digitKey(int digit)
{
    return {KeypadKey::Kind::digit, digit};
}
inline constexpr KeypadKey kClearKey {KeypadKey::Kind::clear};
inline constexpr KeypadKey kEraseKey {KeypadKey::Kind::erase};
inline constexpr KeypadKey kCardKey {KeypadKey::Kind::card};

} // namespace zorv
