/*
 * Handles the quantity dialog's events by rebuilding OpdState. Each handler reads the current
 * state, sets the edited field and derives the other two through OpdHelper, then emits the result.
 * Typed keys and plus steps are emitted first and checked afterwards with isCountAvailable. A
 * refused value is replaced by the earlier texts, and OpdCountIsOutOfStockEvent is queued to show
 * the hint. isPcs_ is fixed at construction and only limits which keys may be typed.
 */
#include "features/sell/presentation/bloc/opd_bloc.h"

#include "features/sell/domain/opd_number.h"
#include "utils/time/clock.h"

namespace zorv {

using namespace opd_number;

OpdBloc::OpdBloc(std::optional<Number> howManyInBox, bool isPcs, std::int64_t price, double stock,
    Number quantity)
    : Bloc(OpdState::start(price, howManyInBox, stock, quantity))
    , isPcs_(isPcs)
{
    on<OpdKeyboardEvent>(&OpdBloc::_keyboard);
    on<OpdDeleteStringEvent>(&OpdBloc::_deletePressed);
    on<OpdIncrementEvent>(&OpdBloc::_increment);
    on<OpdDecrementEvent>(&OpdBloc::_decrement);
    on<OpdSwitchFocusEvent>(&OpdBloc::_switchFocus);
    on<OpdChooseEvent>(&OpdBloc::_choose);
    on<OpdSelectInputEvent>(&OpdBloc::_selectInput);
    on<OpdCountIsOutOfStockEvent>(&OpdBloc::_countIsOutOfStockEvent);
}

// For the total field, the text is the total itself. With a box size, boxes and loose count are
// split from it; e.g. box 12 and total 30 give 2 boxes and 6 loose.
OpdState OpdBloc::withFocusedText(const OpdState& s, const QString& t) const
{
    const OpdHelper h = OpdHelper::of(s);
    const Number n = h.getParsed(t);
    switch (s.focus) {
    case OpdFocus::boxCount:
        return s.copyWith({.boxCountStr = t,
            .totalCountStr = text(h.getTotalForBoxCount(n)),
            .isInputSelected = false});
    case OpdFocus::count:
        return s.copyWith({.countStr = t,
            .totalCountStr = text(h.getTotalForCount(n)),
            .isInputSelected = false});
    case OpdFocus::total:
        break;
    }
    OpdState::Changes c {.totalCountStr = t, .isInputSelected = false};
    if (s.getIsBox()) {
        c.countStr = text(h.getRemainderOfBox(n));
        c.boxCountStr = text(h.getHowManyBoxes(n));
    }
    return s.copyWith(c);
}

OpdState OpdBloc::withField(const OpdState& s, OpdFocus field, const Number& n) const
{
    const OpdHelper h = OpdHelper::of(s);
    if (field == OpdFocus::boxCount) {
        return s.copyWith({.boxCountStr = text(n),
            .totalCountStr = text(h.getTotalForBoxCount(n)),
            .focus = OpdFocus::boxCount});
    }
    return s.copyWith({.countStr = text(n),
        .totalCountStr = text(h.getTotalForCount(n)),
        .focus = OpdFocus::count});
}

QCoro::Task<> OpdBloc::_keyboard(const OpdKeyboardEvent& e)
{
    const OpdState before = state();
    const QString& current = before.focusedText();
    // A lone "0" or selected text is replaced by the key instead of appended to, so 5 typed over
    // "0" gives "5", not "05".
    const bool replaces = current == QStringLiteral("0") || before.isInputSelected;
    if (OpdHelper::doNotType(before.focus, isPcs_, e.key, current, replaces)) {
        co_return;
    }
    const QString next = replaces ? e.key : current + e.key;
    const OpdState typed = withFocusedText(before, next);
    // The typed state is emitted before the check, so the stock test sees the derived total; a
    // refusal then emits the earlier texts over it.
    emitState(typed);
    if (!typed.isCountAvailable()) {
        emitState(typed.copyWith({.countStr = before.countStr,
            .boxCountStr = before.boxCountStr,
            .totalCountStr = before.totalCountStr}));
        add(OpdCountIsOutOfStockEvent {});
    }
    co_return;
}

QCoro::Task<> OpdBloc::_deletePressed(const OpdDeleteStringEvent&)
{
    const OpdState& s = state();
    const QString& current = s.focusedText();
    const QString next
        = (current.size() == 1 || s.isInputSelected) ? QStringLiteral("0") : current.chopped(1);
    emitState(withFocusedText(s, next.isEmpty() ? QStringLiteral("0") : next));
    co_return;
}

QCoro::Task<> OpdBloc::_increment(const OpdIncrementEvent& e)
{
    const OpdState start = state();
    // For the loose or box field, n is its parsed value plus one; for the total it is the parsed
    // total.
    const Number n = OpdHelper::of(start).getCountToEdit(+1, e.field);
    const double t0 = start.getTotalCount();
    const OpdState unselected = start.copyWith({.isInputSelected = false});
    // The selection is cleared even when the step goes no further, as for the total field.
    emitState(unselected);
    if (e.field == OpdFocus::total) {
        co_return;
    }
    // E.g. a box field of "999999999" plus one gives "1000000000", which has ten characters, so
    // the step is dropped.
    if (text(n).size() > kMaxWholeDigits) {
        co_return; // a plus never makes a whole part longer than typing may
    }
    const OpdState stepped = withField(unselected, e.field, n);
    emitState(stepped);
    if (!stepped.isCountAvailable()) {
        const Number back = opd_number::add(n, Number(std::int64_t {-1}));
        // Steps the edited field back by one and puts back t0, the total read before the step.
        // E.g. with stock 10, box 4, 2 boxes and 2 loose, a plus on boxes makes 14, so the boxes
        // return to 2.
        OpdState::Changes c {.totalCountStr = text(Number(t0))};
        if (e.field == OpdFocus::boxCount) {
            c.boxCountStr = text(back);
        } else {
            c.countStr = text(back);
        }
        emitState(stepped.copyWith(c));
        add(OpdCountIsOutOfStockEvent {});
    }
    co_return;
}

QCoro::Task<> OpdBloc::_decrement(const OpdDecrementEvent& e)
{
    const OpdState& s = state();
    const Number n = OpdHelper::of(s).getCountToEdit(-1, e.field);
    // A minus that would go below 0 does nothing, e.g. "0" minus one. There is no stock check
    // here, because lowering a field never raises the total.
    if (n.toDouble() < 0 || e.field == OpdFocus::total) {
        co_return;
    }
    emitState(withField(s, e.field, n).copyWith({.isInputSelected = false}));
    co_return;
}

QCoro::Task<> OpdBloc::_switchFocus(const OpdSwitchFocusEvent&)
{
    const OpdState& s = state();
    if (!s.getIsBox()) {
        co_return;
    }
    // Cycles the focus from total to loose count, then to boxes, then back to total.
    const OpdFocus next = s.focus == OpdFocus::total ? OpdFocus::count
        : s.focus == OpdFocus::count                 ? OpdFocus::boxCount
                                                     : OpdFocus::total;
    emitState(s.copyWith({.focus = next, .isInputSelected = false}));
    co_return;
}

QCoro::Task<> OpdBloc::_choose(const OpdChooseEvent& e)
{
    emitState(state().copyWith({.focus = e.field, .isInputSelected = false}));
    co_return;
}

QCoro::Task<> OpdBloc::_selectInput(const OpdSelectInputEvent& e)
{
    const OpdState& s = state();
    if (s.focus == e.field) {
        // A second double-tap on the focused field toggles the selection off.
        emitState(s.copyWith({.isInputSelected = !s.isInputSelected}));
    } else {
        emitState(s.copyWith({.focus = e.field, .isInputSelected = true}));
    }
    co_return;
}

QCoro::Task<> OpdBloc::_countIsOutOfStockEvent(const OpdCountIsOutOfStockEvent&)
{
    // While the hint is showing, a new refusal neither extends nor restarts it.
    if (state().isToolTip) {
        co_return;
    }
    emitState(state().copyWith({.isToolTip = true}));
    co_await delay(kHintDuration);
    if (isClosed()) {
        co_return; // the dialog went during the wait
    }
    emitState(state().copyWith({.isToolTip = false}));
}

} // namespace zorv
