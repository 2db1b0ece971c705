#include "features/shift/domain/shift_records.h"

#include "features/payment/data/models/order_model.h"
#include "features/payment/domain/payment_helper.h"
#include "features/sell/domain/saved_sell_state.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QLoggingCategory>

#include <exception>
#include <memory>
#include <vector>

namespace zorv::ShiftRecords {

namespace {

Q_LOGGING_CATEGORY(lcShift, "zorv.shift", QtInfoMsg)

// The notes that could not be stored. They belong to one opening of the preferences: once the
// box is closed and opened again, only what its file kept counts.
struct UnstoredNotes {
    std::weak_ptr<store::BoxBase> prefs;
    // The back office refused the opening noted before its request, and the note's clearing
    // was refused too.
    bool notOpened = false;
    bool closed = false;
    // The back office refused the close this note asked for, and clearing the note failed.
    bool closeRefused = false;
};

UnstoredNotes& unstored()
{
    static UnstoredNotes notes;
    return notes;
}

std::shared_ptr<store::BoxBase> prefsBox()
{
    return store::Nusk().getBoxWithoutCheckInternal("prefs");
}

// The notes of the preferences open now; empty ones for any other opening, or none.
UnstoredNotes& currentUnstored()
{
    UnstoredNotes& notes = unstored();
    const auto box = prefsBox();
    if (!box || notes.prefs.lock() != box) {
        notes = UnstoredNotes {box, false, false, false};
    }
    return notes;
}

template <class Write> void note(const char* what, Write write)
{
    try {
        write();
    } catch (const std::exception& e) {
        qCWarning(lcShift, "%s is kept in memory only: %s", what, e.what());
    }
}

} // namespace

void openingAtBackOffice(std::int64_t startedAmount)
{
    Pref::setInt(PrefKeys::back_office_opened_shift_with, startedAmount);
    currentUnstored().notOpened = false;
}

void notOpenedAtBackOffice()
{
    currentUnstored().notOpened = true;
    note("The shift the back office did not open", [] {
        Pref::setInt(
            PrefKeys::back_office_opened_shift_with, PrefDefaults::back_office_opened_shift_with);
    });
}

std::optional<std::int64_t> openedAtBackOfficeWith()
{
    if (currentUnstored().notOpened) {
        return std::nullopt;
    }
    const std::int64_t stored = Pref::getInt(
        PrefKeys::back_office_opened_shift_with, PrefDefaults::back_office_opened_shift_with);
    if (stored >= 0) {
        return stored;
    }
    return std::nullopt;
}

bool openOrOpenedAtBackOffice()
{
    return Pref::getBool(PrefKeys::shift_opened) || openedAtBackOfficeWith().has_value();
}

void askingToClose()
{
    Pref::setBool(PrefKeys::back_office_asked_to_close_shift, true);
    currentUnstored().closeRefused = false;
}

void closeRefused()
{
    currentUnstored().closeRefused = true;
    note("The refused close",
        [] { Pref::setBool(PrefKeys::back_office_asked_to_close_shift, false); });
}

void closedAtBackOffice()
{
    currentUnstored().closed = true;
    note("The shift the back office closed", [] {
        Pref::setAll({{PrefKeys::back_office_closed_shift, true},
            {PrefKeys::back_office_asked_to_close_shift, false}});
    });
}

bool isClosedAtBackOffice()
{
    const UnstoredNotes& notes = currentUnstored();
    return Pref::getBool(PrefKeys::back_office_closed_shift) || notes.closed
        || (Pref::getBool(PrefKeys::back_office_asked_to_close_shift) && !notes.closeRefused);
}

bool openForSale()
{
    return Pref::getBool(PrefKeys::shift_opened) && !isClosedAtBackOffice();
}

void finishUnrecorded()
{
    try {
        // A shift opened after one closed holds both notes: its opening records them both.
        if (const auto startedAmount = openedAtBackOfficeWith()) {
            opened(*startedAmount, Pref::getString(PrefKeys::current_cashier_name, ""));
        } else if (isClosedAtBackOffice()) {
            closed();
        }
    } catch (const std::exception& e) {
        qCWarning(lcShift, "The shift's record is still to be finished: %s", e.what());
    }
}

void opened(std::int64_t startedAmount, const std::string& openedBy)
{
    SavedSellState::forgetPaidTabs();
    auto orders = NuskBoxes::getOrders();
    std::vector<store::Key> earlier;
    for (const store::Key& key : orders.keys()) {
        const auto order = orders.get(key);
        if (order && order->isUploaded) {
            earlier.push_back(key);
        }
    }
    if (!earlier.empty()) {
        // The receipt numbers go on from the latest sale, also when its counter was not stored.
        PaymentHelper::keepOrderNumber();
        orders.deleteAll(earlier);
    }
    Pref::setAll({
        {PrefKeys::currentShiftStartedAmount, startedAmount},
        {PrefKeys::currentShiftOpenedByWhom, openedBy},
        {PrefKeys::shift_opened, true},
        {PrefKeys::back_office_opened_shift_with, PrefDefaults::back_office_opened_shift_with},
        {PrefKeys::back_office_closed_shift, false},
        {PrefKeys::back_office_asked_to_close_shift, false},
    });
    unstored() = UnstoredNotes {};
}

void closed()
{
    // With the receipt counter brought up to the latest sale, which is about to go.
    std::vector<std::pair<std::string, store::Value>> entries = PaymentHelper::orderNumberToKeep();
    entries.insert(entries.end(),
        {
            {PrefKeys::currentShiftOpenedByWhom, std::string()},
            {PrefKeys::currentShiftStartedAmount, std::int64_t {0}},
            {PrefKeys::shift_opened, false},
            {PrefKeys::back_office_closed_shift, false},
            {PrefKeys::back_office_asked_to_close_shift, false},
        });
    Pref::setAll(std::move(entries));
    currentUnstored().closed = false;
    currentUnstored().closeRefused = false;
    // A tab paid just before the program stopped is still in the saved sell screen, told from
    // an open one only by its stored sale: it is dropped there before the sales go.
    SavedSellState::forgetPaidTabs();
    NuskBoxes::getOrders().clear();
}

} // namespace zorv::ShiftRecords
