#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace zorv {

// Tells a barcode scanner's keys from a cashier's. A scanner that types like a keyboard sends a
// code's digits and its Enter each within a few milliseconds of the key before; no hand types
// kMinDigits digits and Enter with every key within kGap of the one before.
class ScannerKeys {
public:
    static constexpr std::chrono::milliseconds kGap {50};
    static constexpr int kMinDigits = 3;

    // When a key came: the platform's time of the event when it gives one, otherwise the
    // program clock's when the key is handled. Two moments compare only on the same base.
    struct Moment {
        bool fromEvent = false;
        std::int64_t ms = 0;
    };
    static Moment momentOf(const QKeyEvent* event);

    // A digit key: true when it begins a new run of keys (the caller keeps what its field
    // showed before it, to put it back should the run be a scanner's).
    bool digit(int digit, Moment at);
    // Enter: the code when the run it ends came at scanner speed. The run ends either way.
    std::optional<QString> enter(Moment at);
    // Any other key ends the run.
    void other() { run_.clear(); }

private:
    bool follows(Moment at) const;

    QString run_;
    Moment last_;
};

} // namespace zorv
