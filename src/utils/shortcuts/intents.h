#pragma once

#include "utils/format/shared_enums.h"

#include <variant>

namespace zorv {

// The shared intents that the screens' shortcut maps produce; each screen binds the kinds it
// takes to its own actions. Two intents of one kind with equal payloads are interchangeable.
struct IntentNumber {
    int number = 0; // the digit, 0 to 9
    bool operator==(const IntentNumber&) const = default;
};
struct IntentDot {
    bool operator==(const IntentDot&) const = default;
};
struct IntentPeriod {
    bool operator==(const IntentPeriod&) const = default;
};
struct IntentEnter {
    bool operator==(const IntentEnter&) const = default;
};
struct IntentTab {
    bool operator==(const IntentTab&) const = default;
};
struct BackSpaceIntent {
    bool operator==(const BackSpaceIntent&) const = default;
};
struct IntentDelete {
    bool operator==(const IntentDelete&) const = default;
};
struct IntentEscape {
    bool operator==(const IntentEscape&) const = default;
};
struct IntentArrow {
    ArrowTo arrowTo = ArrowTo::up;
    bool operator==(const IntentArrow&) const = default;
};
struct IntentCtrlEnter {
    bool operator==(const IntentCtrlEnter&) const = default;
};
// F5; the name is spelt with a d.
struct IntendF5 {
    bool operator==(const IntendF5&) const = default;
};
struct IntentCtrlT {
    bool operator==(const IntentCtrlT&) const = default;
};
struct IntentCtrlTab {
    bool operator==(const IntentCtrlTab&) const = default;
};
struct IntentCtrlNumber {
    int index = 0; // the tab index, 0 to 3 (Ctrl+1 to Ctrl+4)
    bool operator==(const IntentCtrlNumber&) const = default;
};
struct IntentCtrlF {
    bool operator==(const IntentCtrlF&) const = default;
};
struct IntentCtrlS {
    bool operator==(const IntentCtrlS&) const = default;
};
struct IntentCtrlR {
    bool operator==(const IntentCtrlR&) const = default;
};
struct IntentCtrlShiftR {
    bool operator==(const IntentCtrlShiftR&) const = default;
};

using Intent
    = std::variant<IntentNumber, IntentDot, IntentPeriod, IntentEnter, IntentTab, BackSpaceIntent,
        IntentDelete, IntentEscape, IntentArrow, IntentCtrlEnter, IntendF5, IntentCtrlT,
        IntentCtrlTab, IntentCtrlNumber, IntentCtrlF, IntentCtrlS, IntentCtrlR, IntentCtrlShiftR>;

} // namespace zorv
