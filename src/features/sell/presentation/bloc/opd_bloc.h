#pragma once

#include "app/bloc/bloc.h"
#include "features/sell/presentation/bloc/opd_state.h"

#include <QString>

namespace zorv {

struct OpdKeyboardEvent {
    QString key; // "0" to "9" or "."
};
struct OpdDeleteStringEvent { };
struct OpdIncrementEvent {
    OpdFocus field = OpdFocus::total;
};
struct OpdDecrementEvent {
    OpdFocus field = OpdFocus::total;
};
struct OpdSwitchFocusEvent { };
struct OpdChooseEvent {
    OpdFocus field = OpdFocus::total;
};
struct OpdSelectInputEvent {
    OpdFocus field = OpdFocus::total;
};
struct OpdCountIsOutOfStockEvent { };

// The quantity dialog's controller. It keeps total, loose count and boxes consistent and
// checks every typed entry and every plus against the stock and the box size:
//   OpdKeyboardEvent        _keyboard: typing rules, then the stock check; a refusal puts the
//                            texts back and shows the hint
//   OpdDeleteStringEvent    _deletePressed: Backspace ("0" when one character or selected)
//   OpdIncrementEvent       _increment: plus on the loose or box field, checked
//   OpdDecrementEvent       _decrement: minus, never below 0
//   OpdSwitchFocusEvent     _switchFocus: Tab, only with a box size
//   OpdChooseEvent          _choose: a tapped field takes the focus
//   OpdSelectInputEvent     _selectInput: a double-tapped field selects its text
//   OpdCountIsOutOfStockEvent _countIsOutOfStockEvent: the hint for 1 s, not restarted
class OpdBloc : public Bloc<OpdState, OpdKeyboardEvent, OpdDeleteStringEvent, OpdIncrementEvent,
                    OpdDecrementEvent, OpdSwitchFocusEvent, OpdChooseEvent, OpdSelectInputEvent,
                    OpdCountIsOutOfStockEvent> {
public:
    static constexpr std::chrono::milliseconds kHintDuration {1000};

    OpdBloc(std::optional<Number> howManyInBox, bool isPcs, std::int64_t price, double stock,
        Number quantity);

    bool isPcs() const { return isPcs_; }

private:
    QCoro::Task<> _keyboard(const OpdKeyboardEvent& e);
    QCoro::Task<> _deletePressed(const OpdDeleteStringEvent& e);
    QCoro::Task<> _increment(const OpdIncrementEvent& e);
    QCoro::Task<> _decrement(const OpdDecrementEvent& e);
    QCoro::Task<> _switchFocus(const OpdSwitchFocusEvent& e);
    QCoro::Task<> _choose(const OpdChooseEvent& e);
    QCoro::Task<> _selectInput(const OpdSelectInputEvent& e);
    QCoro::Task<> _countIsOutOfStockEvent(const OpdCountIsOutOfStockEvent& e);

    // The state with the focused field set to `text` (read as n) and the other two derived.
    OpdState withFocusedText(const OpdState& s, const QString& text) const;
    OpdState withField(const OpdState& s, OpdFocus field, const Number& n) const;

    bool isPcs_;
};

} // namespace zorv
