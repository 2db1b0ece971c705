#pragma once

// Keys as a keyboard and a barcode scanner deliver them: every press and release goes to the
// widget with the keyboard focus (the window when nothing has it) stamped with the program
// clock's time, as the platform stamps a keyboard's keys, and the program clock moves on
// between keys, its due timers firing and the event loop running.

#include "shell/shell_test_support.h"
#include "utils/shortcuts/scanner_keys.h"
#include "utils/time/manual_clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>

namespace zorv::test {

// The scanner paces of the field: milliseconds from one key to the next.
inline constexpr int kScannerPacesMs[] = {5, 10, 20, 30, 40};

class TimedKeys {
public:
    // `steps` lets the caller move time on its own way (a stage that settles animations too);
    // by default the clock is advanced and the events drained.
    TimedKeys(ManualClock& clock, QWidget* window,
        std::function<void(std::chrono::milliseconds)> steps = {})
        : clock_(clock)
        , window_(window)
        , steps_(std::move(steps))
    { }

    // The time a key pressed now is stamped with. Never 0: 0 is the stamp of no time.
    std::uint64_t stamp() const
    {
        return kStampBase + static_cast<std::uint64_t>(clock_.monotonic().count());
    }

    void wait(std::chrono::milliseconds by)
    {
        if (steps_) {
            steps_(by);
            return;
        }
        // In small steps, so that what a key set off runs before the next timer falls due.
        for (auto left = by; left.count() > 0;) {
            const auto step = std::min(left, std::chrono::milliseconds(5));
            clock_.advance(step);
            drainEvents();
            left -= step;
        }
        drainEvents();
    }

    void send(QEvent::Type type, int key, const QString& text, bool autoRepeat = false,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QWidget* to = focused ? focused : window_.data();
        if (!to) {
            return;
        }
        QKeyEvent event(
            type, key, modifiers, nativeScanCode(key), nativeKeySym(key), 0, text, autoRepeat);
        event.setTimestamp(stamp());
        QApplication::sendEvent(to, &event);
    }

    // A key pressed and let go at once.
    void tap(int key, const QString& text = {})
    {
        send(QEvent::KeyPress, key, text);
        send(QEvent::KeyRelease, key, text);
        drainEvents();
    }
    void digit(int d) { tap(Qt::Key_0 + d, QString::number(d)); }

    // Digits at the pace of `gapMs` a key, then the suffix (Enter, Tab, or none when 0) after
    // the same gap; then the clock runs on `after` so that what the scan set off comes to rest.
    void scan(const QString& code, int gapMs, int suffix = Qt::Key_Return,
        std::chrono::milliseconds after = std::chrono::milliseconds(400))
    {
        bool first = true;
        for (const QChar c : code) {
            if (!first) {
                wait(std::chrono::milliseconds(gapMs));
            }
            first = false;
            digit(c.digitValue());
        }
        if (suffix != 0) {
            wait(std::chrono::milliseconds(gapMs));
            tap(suffix, suffix == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
        }
        wait(after);
    }

    // Digits typed by a hand: `gapMs` apart.
    void type(const QString& digits, int gapMs = 250)
    {
        for (const QChar c : digits) {
            digit(c.digitValue());
            wait(std::chrono::milliseconds(gapMs));
        }
    }

    // A digit key held down for `held`: the press, then the keyboard's repeats (the first after
    // `delay`, then one every `every`), then the release.
    void hold(int d, std::chrono::milliseconds held = std::chrono::milliseconds(1500),
        std::chrono::milliseconds delay = std::chrono::milliseconds(500),
        std::chrono::milliseconds every = std::chrono::milliseconds(33))
    {
        const QString text = QString::number(d);
        send(QEvent::KeyPress, Qt::Key_0 + d, text);
        drainEvents();
        auto elapsed = delay;
        wait(delay);
        while (elapsed < held) {
            send(QEvent::KeyPress, Qt::Key_0 + d, text, /*autoRepeat=*/true);
            drainEvents();
            wait(every);
            elapsed += every;
        }
        send(QEvent::KeyRelease, Qt::Key_0 + d, text);
        drainEvents();
    }

private:
    static constexpr std::uint64_t kStampBase = 5'000'000;

    // The X11 key codes and key symbols of the main block's keys.
    static quint32 nativeScanCode(int key)
    {
        static constexpr quint32 digits[10] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return digits[key - Qt::Key_0];
        }
        return key == Qt::Key_Return ? 36 : key == Qt::Key_Tab ? 23 : 0;
    }
    static quint32 nativeKeySym(int key)
    {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return static_cast<quint32>(0x30 + (key - Qt::Key_0));
        }
        return key == Qt::Key_Return ? 0xff0d : key == Qt::Key_Tab ? 0xff09 : 0;
    }

    ManualClock& clock_;
    QPointer<QWidget> window_;
    std::function<void(std::chrono::milliseconds)> steps_;
};

} // namespace zorv::test
