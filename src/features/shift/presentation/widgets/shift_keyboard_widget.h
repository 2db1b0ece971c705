#pragma once

#include "features/common/presentation/widgets/keypad/keypad.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zorv {

// The close-shift keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 C erase. Its keys never take the focus;
// the keypad itself does, and takes the hardware digits (main row and numeric pad), Backspace
// and Delete while it has it.
//
// Digits and the erase key (pressed or held) pass the press guard: a press within kGuardMs of
// the last accepted one is ignored. "C" clears at once. The guard belongs to the keypad as
// drawn for one state: after stateChanged() the next drawing of the keypad starts it afresh,
// so a press is guarded only against presses that the cashier could not yet see take effect.
class ShiftKeyboardWidget : public Keypad {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kGuardMs {300};

    struct Callbacks {
        std::function<void(const QString&)> onDigit;
        std::function<void()> onErase;
        std::function<void()> onClear;
    };

    explicit ShiftKeyboardWidget(Callbacks callbacks, QWidget* parent = nullptr);

    // The page shows a new state: the guard starts afresh once the keypad is drawn for it.
    void stateChanged();
    bool guardIsFresh() const { return !lastAccepted_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pressed(const KeypadKey& key);
    // Whether a press now passes the guard; records it when it does.
    bool accept();
    void digit(const QString& digit);
    void erase();
    void clearThroughGuard();

    Callbacks callbacks_;
    std::optional<std::chrono::milliseconds> lastAccepted_;
    bool focusAsked_ = false;
    bool redrawPending_ = false;
};

} // namespace zorv
