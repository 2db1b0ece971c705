/*
 * Runs one PIN pad. Digit keys build up the held PIN, and the fourth digit compares it against the
 * access PIN, moving the state through inProgress to success or failure while the shared wrong-PIN
 * count is cleared or raised. The pad's widget reacts to success by sending PinGoToEvent. That
 * handler stores the cashier and then opens the chosen level, or reports openShift through the
 * status callback when the shift cannot serve it. Erase and clear keys are re-posted as their own
 * events, so keypad taps and keyboard shortcuts share one path. enteredPin_ is the working copy,
 * and each change is mirrored into the state's pinCode.
 */
#include "features/access_level/presentation/bloc/pin_bloc.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/access_level/domain/access_pin.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/report/domain/report_type.h"
#include "features/shift/domain/shift_records.h"
#include "l10n/texts/access.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

namespace zorv {

namespace {

// Digits a PIN holds; reaching this count triggers the comparison.
constexpr int kPinLength = 4;

} // namespace

PinBloc::PinBloc(AccessLevelEnum level, StatusCallback onStatus,
    std::shared_ptr<WrongPinCount> wrongPins, std::shared_ptr<Dialogs> dialogs)
    : Bloc(PinState {})
    , level_(level)
    , onStatus_(std::move(onStatus))
    , wrongPins_(std::move(wrongPins))
    , dialogs_(dialogs ? std::move(dialogs) : std::make_shared<NoDialogs>())
{
    on<PinPressNumEvent>(&PinBloc::_onPressNum);
    on<PinDeleteEvent>(&PinBloc::_onDelete);
    on<PinCButtonPressedEvent>(&PinBloc::_onClear);
    on<PinGoToEvent>(&PinBloc::_onGoTo);
}

QCoro::Task<> PinBloc::_onPressNum(const PinPressNumEvent& event)
{
    // Keys are dropped unless the pad is typing and has room, so nothing is compared twice until a
    // clear resets the status to initial.
    if (state().status != SubmissionStatus::initial || enteredPin_.size() >= kPinLength) {
        co_return;
    }
    switch (event.key.kind) {
    case KeypadKey::Kind::erase:
        // Re-posted rather than handled inline, so erasing goes through _onDelete's own guards.
        add(PinDeleteEvent {});
        co_return;
    case KeypadKey::Kind::clear:
        add(PinCButtonPressedEvent {});
        co_return;
    // The card key is on the keypad but has no effect on the PIN.
    case KeypadKey::Kind::card:
        co_return;
    case KeypadKey::Kind::digit:
        break;
    }
    // cap() supplies the digit's character. Example: after 1, 2 and 3, a press of 4 makes
    // enteredPin_ "1234", which skips the early return below.
    enteredPin_ += event.key.cap();
    if (enteredPin_.size() < kPinLength) {
        emitState(state().copyWith({.pinCode = enteredPin_, .status = SubmissionStatus::initial}));
        co_return;
    }
    // Only the status changes here, so the state's pinCode still holds the first three digits
    // until the result is emitted with all four.
    emitState(state().copyWith({.status = SubmissionStatus::inProgress}));
    if (compare()) {
        // An accepted PIN clears the shared count, so later wrong guesses start again from zero.
        wrongPins_->clear();
        emitState(state().copyWith({.pinCode = enteredPin_, .status = SubmissionStatus::success}));
    } else {
        // The count is raised before the failure is emitted, so the widget's reaction to that
        // failure already sees the new value.
        wrongPins_->add();
        emitState(state().copyWith({.pinCode = enteredPin_, .status = SubmissionStatus::failure}));
    }
}

QCoro::Task<> PinBloc::_onDelete(const PinDeleteEvent&)
{
    // Deleting follows the same typing-only rule; an empty PIN has nothing to erase.
    if (state().status != SubmissionStatus::initial || enteredPin_.isEmpty()) {
        co_return;
    }
    enteredPin_.chop(1);
    emitState(state().copyWith({.pinCode = enteredPin_, .status = SubmissionStatus::initial}));
}

QCoro::Task<> PinBloc::_onClear(const PinCButtonPressedEvent&)
{
    // Clearing has no status guard: it is how the widget returns a refused pad to typing, by
    // resetting the status to initial.
    enteredPin_.clear();
    emitState(state().copyWith({.pinCode = QString(), .status = SubmissionStatus::initial}));
    co_return;
}

bool PinBloc::compare()
{
    // The sample cashier is recorded whatever the outcome, so cashier_ is set even after a refused
    // PIN.
    cashier_ = EmployeeModel::empty().getMock();
    return enteredPin_.toStdString() == accessPin();
}

QCoro::Task<> PinBloc::_onGoTo(const PinGoToEvent&)
{
    // The cashier's name and id in one write. A refusal is told; the pad empties and takes the
    // PIN again, the level not reached.
    const bool kept = storeOrTell(
        [this] {
            // Both keys go in one call; with no cashier the name is empty and the id is -1.
            Pref::setAll({
                {PrefKeys::current_cashier_name, cashier_ ? cashier_->name : std::string()},
                {PrefKeys::current_cashier_id, cashier_ ? cashier_->id : std::int64_t {-1}},
            });
        },
        texts::cashierNotSaved, *dialogs_);
    if (!kept) {
        enteredPin_.clear();
        emitState(state().copyWith({.pinCode = QString(), .status = SubmissionStatus::initial}));
        co_return;
    }

    // A shift the back office has closed takes no more sales; its reports, and its close
    // (which then only records it), are still reached.
    const bool shiftOpen = level_ == AccessLevelEnum::sell ? ShiftRecords::openForSale()
                                                           : Pref::getBool(PrefKeys::shift_opened);
    // Settings opens whatever the shift. For sell the answer comes from ShiftRecords::openForSale,
    // for the reports from the shift_opened preference. Without an open shift the access screen is
    // told to show openShift, and no page is opened.
    if (!shiftOpen && level_ != AccessLevelEnum::settings) {
        onStatus_(AccessStateStatus::openShift);
        co_return;
    }
    switch (level_) {
    case AccessLevelEnum::sell:
        // Sell goes through pushAndRemoveUntil, while the two reports go through pushReplacement
        // with their ReportType.
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell)));
        break;
    case AccessLevelEnum::x:
        spawn(AppNavigation::pushReplacement(
            PageRegistry::create(AppPage::report, ReportType::xReport)));
        break;
    case AccessLevelEnum::z:
        spawn(AppNavigation::pushReplacement(
            PageRegistry::create(AppPage::report, ReportType::zReport)));
        break;
    case AccessLevelEnum::settings: {
        // The callback is copied before the await, so after the dialog the member of a possibly
        // closed bloc is not read.
        auto onStatus = onStatus_;
        co_await dialogs_->screen(AppPage::settingsDialog);
        // Only a bloc still open sends the screen back to the menu once the settings dialog ends.
        if (!isClosed()) {
            onStatus(AccessStateStatus::access);
        }
        break;
    }
    }
}

} // namespace zorv
