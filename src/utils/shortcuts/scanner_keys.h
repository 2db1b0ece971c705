#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zorv {

// Tells a barcode scanner's keys from a cashier's, for every screen of the application. A
// scanner that types like a keyboard sends a code's digits, and the Enter or Tab after them,
// each within a few milliseconds of the key before; no hand types kMinDigits digits with every
// key within kGap of the one before.
//
// Each digit key is held back until kGap has passed without a further key. Digits typed by
// hand then reach their widget as they were pressed, kGap late and in the order typed. A run of
// kMinDigits or more digits at scanner pace is a scan: its keys, and the Enter or Tab that ends
// it, never reach a keypad, a field or a question; the code goes whole to the ScanScope nearest
// the widget it was typed into, and with no scope there it is refused in the window's snack bar.
//
// A key held down repeats: outside a text field the repeats of a digit key and of Enter are
// dropped, so a held key is one press; in a text field they type as everywhere on the desktop.
//
// Only keys that carry the platform's time of the event are timed (a keyboard's keys always
// do); a key without it is a program's and goes straight on.
class ScannerKeys : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kGap {50};
    static constexpr int kMinDigits = 3;

    // The one instance, the application's child, made at its first use (null without an
    // application). The application's key layer (installShortcutLayer()) offers it every key.
    static ScannerKeys* instance();

    // Offered every key press and release before the shortcut scopes see it; true when it is
    // held back or dropped here.
    bool filter(QWidget* receiver, QKeyEvent* event);

    // Keys held back now, a run's and those waiting their turn behind it.
    bool holdsKeys() const { return !run_.empty() || !waiting_.empty(); }

private:
    explicit ScannerKeys(QObject* parent);

    struct HeldKey {
        QPointer<QWidget> to;
        std::unique_ptr<QKeyEvent> event;
    };
    // A key to hand on, or a scan to hand to its scope, in the order they came.
    struct Item {
        std::optional<HeldKey> key = std::nullopt;
        QPointer<QWidget> scannedInto = nullptr;
        QString code = {};
    };

    bool firstDelivery(QWidget* receiver, const QKeyEvent* event);
    bool filterRelease(QWidget* receiver, QKeyEvent* event);
    void hold(QWidget* receiver, const QKeyEvent* event);
    // Ends the run of held digits: a scan when it has kMinDigits digits, else typed keys.
    void endRun();
    void armGapTimer();
    void gapPassed(std::chrono::milliseconds due);
    void queue(Item item);
    void deliverWaiting();
    void swallowReleaseOf(int key);

    std::vector<HeldKey> run_;
    int runDigits_ = 0;
    QString runCode_;
    std::uint64_t runLastStamp_ = 0;
    QPointer<QWidget> runInto_;

    std::vector<Item> waiting_;
    bool deliveryPosted_ = false;
    bool delivering_ = false;

    // Presses dropped here whose releases are still to come, by key.
    std::map<int, int> releasesToSwallow_;

    // The key event last offered, to tell its own propagation to the parents from a new event.
    const QKeyEvent* lastOffered_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    int lastKey_ = 0;
    int lastType_ = 0;
    std::uint64_t lastStamp_ = 0;
};

// What a widget does with a code scanned while the keyboard focus is inside it (the widget
// itself or a descendant): the nearest scope around the focus takes it. Where no scope is, the
// scan is refused aloud (refuseScan).
class ScanScope : public QObject {
    Q_OBJECT

public:
    using Taker = std::function<void(const QString& code)>;

    // The scope lives as long as the widget (it is its child); a second install replaces it.
    static ScanScope* install(QWidget* widget, Taker taker);
    static ScanScope* of(const QWidget* widget);
    // The scope that takes a code scanned into the widget, or null.
    static ScanScope* around(const QWidget* widget);

    void take(const QString& code) const;

private:
    ScanScope(QWidget* widget, Taker taker);
    Taker taker_;
};

// Tells the cashier in the window's snack bar that a scan is not taken here: the text given,
// or the shared one. The scan changed nothing.
void refuseScan(QWidget* context, const QString& text = {});

} // namespace zorv
