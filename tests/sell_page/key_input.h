#pragma once

// Key presses as the X11 keyboard delivers them: the Qt key, the modifiers, and the native
// scan code and key symbol of the physical key, so main-row and keypad digits and the left and
// right Control keys come with what the platform tells them apart by.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace zorv::test {

// X11 key codes (scan codes) and key symbols of the keys the tests press.
inline constexpr quint32 kScanMainDigit[10] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr quint32 kScanKeypadDigit[10] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
inline constexpr quint32 kScanControlLeft = 37;
inline constexpr quint32 kScanControlRight = 105;
inline constexpr quint32 kSymControlLeft = 0xffe3;
inline constexpr quint32 kSymControlRight = 0xffe4;

inline QWidget* focusTarget(QWidget* fallback)
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : fallback;
}

// A key event; `stamp` is the platform's time of the event in milliseconds (X11 stamps every
// key; 0 is no stamp, as synthetic events have).
inline void sendKey(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
    quint32 scanCode, quint32 keySym, const QString& text = {}, quint64 stamp = 0)
{
    QKeyEvent event(type, key, modifiers, scanCode, keySym, 0, text);
    event.setTimestamp(stamp);
    QApplication::sendEvent(to, &event);
}

// A digit of the main row or of the numeric keypad, pressed and released.
inline void typeDigit(
    QWidget* fallback, int digit, bool keypad = false, Qt::KeyboardModifiers extra = Qt::NoModifier)
{
    QWidget* to = focusTarget(fallback);
    const Qt::KeyboardModifiers mods = extra | (keypad ? Qt::KeypadModifier : Qt::NoModifier);
    const quint32 scan = keypad ? kScanKeypadDigit[digit] : kScanMainDigit[digit];
    const quint32 sym
        = keypad ? 0xffb0u + static_cast<quint32>(digit) : 0x30u + static_cast<quint32>(digit);
    const QString text = extra & Qt::ControlModifier ? QString() : QString::number(digit);
    sendKey(to, QEvent::KeyPress, Qt::Key_0 + digit, mods, scan, sym, text);
    sendKey(focusTarget(fallback), QEvent::KeyRelease, Qt::Key_0 + digit, mods, scan, sym, text);
}

// A main-row digit pressed at `stamp` and released 1 ms later.
inline void typeDigitAt(QWidget* fallback, int digit, quint64 stamp)
{
    const quint32 sym = 0x30u + static_cast<quint32>(digit);
    sendKey(focusTarget(fallback), QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier,
        kScanMainDigit[digit], sym, QString::number(digit), stamp);
    sendKey(focusTarget(fallback), QEvent::KeyRelease, Qt::Key_0 + digit, Qt::NoModifier,
        kScanMainDigit[digit], sym, QString::number(digit), stamp + 1);
}

// The main Enter pressed at `stamp` and released 1 ms later.
inline void pressEnterAt(QWidget* fallback, quint64 stamp)
{
    constexpr quint32 scan = 36;
    constexpr quint32 sym = 0xff0d;
    sendKey(focusTarget(fallback), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, scan, sym,
        QStringLiteral("\r"), stamp);
    sendKey(focusTarget(fallback), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, scan, sym,
        QStringLiteral("\r"), stamp + 1);
}

// The digits, then Enter, each `gapMs` after the key before, the first at `stamp`; returns the
// moment after the last key.
inline quint64 typeCodeAt(QWidget* fallback, const QString& digits, quint64 stamp, int gapMs)
{
    for (QChar c : digits) {
        typeDigitAt(fallback, c.digitValue(), stamp);
        stamp += static_cast<quint64>(gapMs);
    }
    pressEnterAt(fallback, stamp);
    return stamp + static_cast<quint64>(gapMs);
}

inline void typeDigits(QWidget* fallback, const QString& digits, bool keypad = false)
{
    for (QChar c : digits) {
        if (c == QLatin1Char('.')) {
            QTest::keyClick(focusTarget(fallback), Qt::Key_Period, Qt::NoModifier);
        } else {
            typeDigit(fallback, c.digitValue(), keypad);
        }
    }
}

// A letter key as an X11 keyboard with a Russian layout alone gives it: the Cyrillic letter as
// Qt's key (its upper-case character) and as the text, the key code of the key's place and the
// layout's key symbol.
struct CyrillicLetter {
    int key;
    quint32 scanCode;
    quint32 keySym;
    const char* text;
};
inline constexpr CyrillicLetter kCyrillicT {0x0415, 28, 0x06c5, "е"};
inline constexpr CyrillicLetter kCyrillicF {0x0410, 41, 0x06c1, "а"};
inline constexpr CyrillicLetter kCyrillicR {0x041a, 27, 0x06cb, "к"};
inline constexpr CyrillicLetter kCyrillicShiftR {0x041a, 27, 0x06eb, "К"};
inline constexpr CyrillicLetter kCyrillicS {0x042b, 39, 0x06d9, "ы"};

inline void pressLetter(QWidget* fallback, CyrillicLetter letter, Qt::KeyboardModifiers modifiers)
{
    const QString text = QString::fromUtf8(letter.text);
    sendKey(focusTarget(fallback), QEvent::KeyPress, letter.key, modifiers, letter.scanCode,
        letter.keySym, text);
    sendKey(focusTarget(fallback), QEvent::KeyRelease, letter.key, modifiers, letter.scanCode,
        letter.keySym, text);
}

// Holds one Control key (left or right) down while `press` runs, as a keyboard does: the
// Control press, the keys with the Control modifier, the Control release.
template <class F> void withControl(QWidget* fallback, bool right, F press)
{
    const quint32 scan = right ? kScanControlRight : kScanControlLeft;
    const quint32 sym = right ? kSymControlRight : kSymControlLeft;
    sendKey(
        focusTarget(fallback), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, scan, sym);
    press();
    sendKey(focusTarget(fallback), QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, scan, sym);
}

} // namespace zorv::test
