/*
 * Turns keypad, payment-type, list and dialog events into new PaymentState values, and completes a
 * sale by storing the order and then printing its receipt. The constructor registers one handler
 * per event. Each handler reads state(), builds a changed copy with copyWith and publishes it with
 * emitState. Erase and clear keys are forwarded as their own events, and completion runs from
 * PaymentCompleteEvent into PaymentPaySimpleEvent. The completing flag set at the start of
 * _paySimple refuses a second completion, and only a failed store clears it again.
 */
#include "features/payment/presentation/bloc/payment_bloc.h"

#include "app/page_registry.h"
#include "features/client/domain/client_search_args.h"
#include "features/common/presentation/widgets/keypad/keypad_entry.h"
#include "features/payment/domain/payment_helper.h"
#include "l10n/app_localizations.h"
#include "l10n/print_error_text.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/payment.h"
#include "utils/format/num_extensions.h"

#include <exception>
#include <stdexcept>

namespace zorv {

namespace {

// How long the snack bar about a failed receipt print stays up: six seconds.
constexpr std::chrono::milliseconds kPrintErrorShownFor {6000};

} // namespace

// The starting state carries only the client and the basket; every other field keeps its
// PaymentState default, so the typed amount is "0", nothing is paid and nothing is selected.
PaymentBloc::PaymentBloc(std::optional<ClientModel> client, std::shared_ptr<Dialogs> dialogs,
    QDateTime startedAt, PaymentBasket::Lines products, PaymentSaleSteps steps)
    : Bloc([&] {
        PaymentState initial;
        initial.client = std::move(client);
        initial.products = PaymentBasket(std::move(products));
        return initial;
    }())
    , dialogs_(dialogs ? std::move(dialogs) : std::make_shared<NoDialogs>())
    , startedAt_(std::move(startedAt))
    , steps_(std::move(steps))
{
    on<PaymentNumPressedEvent>(&PaymentBloc::_numPressed);
    on<PaymentTypePressedEvent>(&PaymentBloc::_paymentTypePressed);
    on<PaymentCancelPressedEvent>(&PaymentBloc::_cancelPressed);
    on<PaymentBackSpacePressedEvent>(&PaymentBloc::_backSpacePressed);
    on<PaymentCompleteEvent>(&PaymentBloc::_complete);
    on<PaymentPaySimpleEvent>(&PaymentBloc::_paySimple);
    on<PaymentListButtonPressedEvent>(&PaymentBloc::_paymentListButtonPressed);
    on<PaymentAddCommentEvent>(&PaymentBloc::_addComment);
    on<PaymentChooseEvent>(&PaymentBloc::_choose);
    on<PaymentClientSearchEvent>(&PaymentBloc::_clientSearch);
}

QString PaymentBloc::storeErrorText(const QString& cause)
{
    return texts::orderNotSaved(cause);
}

QString PaymentBloc::printErrorText(const QString& cause)
{
    return texts::saleSavedReceiptNotPrinted(cause);
}

QCoro::Task<> PaymentBloc::_numPressed(const PaymentNumPressedEvent& event)
{
    // Only digit keys change the display here; the card key is ignored.
    switch (event.key.kind) {
    case KeypadKey::Kind::erase:
        add(PaymentBackSpacePressedEvent {});
        co_return;
    case KeypadKey::Kind::clear:
        add(PaymentCancelPressedEvent {});
        co_return;
    case KeypadKey::Kind::card:
        co_return;
    case KeypadKey::Kind::digit:
        break;
    }
    // keypad_entry::typed builds the new text from the current one, the key's cap and the digit
    // limit; the state keeps std::string, hence the conversions both ways.
    const QString text = QString::fromStdString(state().displayText);
    const int maxDigits = static_cast<int>(PaymentState::kMaxDisplayDigits);
    emitState(state().copyWith(
        {.displayText = keypad_entry::typed(text, event.key.cap(), maxDigits).toStdString()}));
}

QCoro::Task<> PaymentBloc::_backSpacePressed(const PaymentBackSpacePressedEvent&)
{
    const QString text = QString::fromStdString(state().displayText);
    emitState(state().copyWith({.displayText = keypad_entry::erased(text).toStdString()}));
    co_return;
}

QCoro::Task<> PaymentBloc::_cancelPressed(const PaymentCancelPressedEvent&)
{
    // The same "0" the state starts with and that every payment-type press leaves behind.
    emitState(state().copyWith({.displayText = std::string("0")}));
    co_return;
}

// The typed whole units become hundredths: the display "30" gives 3000.
QCoro::Task<> PaymentBloc::_paymentTypePressed(const PaymentTypePressedEvent& event)
{
    const PaymentState& s = state();
    const std::int64_t typed = s.getDisplayTextInInt();
    const std::int64_t mustPay = s.getMustPay();
    const std::optional<std::int64_t> current = s.amountOf(event.type);
    std::optional<std::int64_t> amount; // the type's new amount; none: unchanged
    // A typed amount sets the type's amount; with nothing typed, the type takes what is still owed
    // on top of what it already holds.
    if (typed > 0) {
        if (event.type.isCash()) {
            // Cash may exceed what is left: the excess is change.
            amount = typed;
        } else {
            // A card never takes more than is left; the amount it replaces counts as not paid.
            const std::int64_t left = mustPay + current.value_or(0);
            // left is what would be owed if this type's current amount were dropped. Total 10000,
            // card 3000, cash 5000: mustPay is 2000 and left is 5000, so typing 80 caps the card
            // at 5000; when left is 0 or less the card is unchanged.
            if (typed <= left)
                amount = typed;
            else if (left > 0)
                amount = left;
        }
    } else if (mustPay > 0) {
        // For example, cash holding 2000 with 5000 still owed becomes 7000, settling the sale.
        amount = current.value_or(0) + mustPay;
    }

    PaymentMap payments = s.payments;
    if (amount) {
        // A type already in the list keeps its row and gets the new amount; a new type goes at the
        // end, which keeps first-use order.
        auto found = std::find_if(payments.begin(), payments.end(),
            [&](const auto& entry) { return entry.first == event.type; });
        if (found != payments.end())
            found->second = *amount;
        else
            payments.emplace_back(event.type, *amount);
    }
    PaymentState next
        = s.copyWith({.displayText = std::string("0"), .payments = std::move(payments)});
    // getPaidAmount sums with checkedAdd; an overflow_error from it rejects the new payments while
    // the typed amount is still cleared.
    try {
        (void)next.getPaidAmount();
    } catch (const std::overflow_error&) {
        // Sums beyond any real till: the press only clears the typed amount.
        next = s.copyWith({.displayText = std::string("0")});
    }
    emitState(std::move(next));
    co_return;
}

// Selection wraps around. With 3 rows, up from 0 gives 2 and down from 2 gives 0. From no
// selection (-1), up picks the last row and down picks the first. With an empty list, up and down
// keep the index.
QCoro::Task<> PaymentBloc::_paymentListButtonPressed(const PaymentListButtonPressedEvent& event)
{
    PaymentMap payments = state().payments;
    const int n = static_cast<int>(payments.size());
    int s = state().selectedPaymentIndex;
    switch (event.button) {
    case PaymentListButtonType::up:
        if (n > 0)
            s = s == -1 ? n - 1 : ((s - 1) % n + n) % n;
        break;
    case PaymentListButtonType::down:
        if (n > 0)
            s = s == -1 ? 0 : (s + 1) % n;
        break;
    case PaymentListButtonType::delete_:
        // A row is removed only when the index is in range, yet the selection is cleared either
        // way.
        if (s >= 0 && s < n)
            payments.erase(payments.begin() + s);
        s = -1;
        break;
    }
    emitState(state().copyWith({.payments = std::move(payments), .selectedPaymentIndex = s}));
    co_return;
}

QCoro::Task<> PaymentBloc::_addComment(const PaymentAddCommentEvent& event)
{
    emitState(state().copyWith({.comment = event.text.trimmed().toStdString()}));
    co_return;
}

QCoro::Task<> PaymentBloc::_choose(const PaymentChooseEvent& event)
{
    // The row comes from the list widget's onChoose and is stored as it is.
    emitState(state().copyWith({.selectedPaymentIndex = event.index}));
    co_return;
}

QCoro::Task<> PaymentBloc::_clientSearch(const PaymentClientSearchEvent&)
{
    // No client dialog opens while a sale is being stored.
    if (state().completing)
        co_return;
    // The chosen client reaches the state through this callback, not through the awaited dialog
    // result.
    ClientSearchArgs args {[this](const ClientModel& client) {
        // The handler waits for the dialog, so the controller is alive while it can call back.
        emitState(state().copyWith({.client = std::optional<ClientModel>(client)}));
    }};
    co_await dialogs_->screen(AppPage::clientSearchDialog, std::any(std::move(args)));
}

QCoro::Task<> PaymentBloc::_complete(const PaymentCompleteEvent& event)
{
    // Completion only forwards the callback to PaymentPaySimpleEvent, so the button and Enter end
    // up in the same handler.
    add(PaymentPaySimpleEvent {event.callback});
    co_return;
}

QCoro::Task<> PaymentBloc::_paySimple(const PaymentPaySimpleEvent& event)
{
    // One sale, one order: a second Enter or press while this one runs is refused.
    if (state().completing || !state().getEnabledToComplete())
        co_return;
    // The flag goes up before the store, so any completion event handled meanwhile meets the guard
    // above.
    emitState(state().copyWith({.completing = true}));

    OrderModel order;
    try {
        // One write, the record already holding its own key; a failed write stores nothing.
        order = PaymentHelper::addToOrders(steps_.buildOrder(startedAt_, state()));
    } catch (const std::exception& e) {
        // Nothing is stored: the page stays open for another try.
        emitState(state().copyWith({.completing = false}));
        // spawn shows the info dialog without awaiting it; the state has already been released for
        // another try.
        spawn(dialogs_->info(storeErrorText(storageErrorText(e))));
        co_return;
    }

    // From here the sale counts: a print failure is told, and the sale completes all the same
    // (the receipt can be printed again from the orders dialog).
    std::optional<QString> printError;
    try {
        // While the print is awaited, the page may be destroyed, and its destructor closes this
        // bloc.
        co_await steps_.printReceipt(order);
    } catch (const std::exception& e) {
        // The free function turns the exception into a cause text; the static member of the same
        // name wraps that cause below.
        printError = ::zorv::printErrorText(e);
    }
    // Once closed, neither the snack bar nor the callback runs.
    if (isClosed())
        co_return;
    if (printError)
        dialogs_->snackBar(printErrorText(*printError), kPrintErrorShownFor);
    // The callback runs after a successful store whether or not the print worked. completing stays
    // true, so the page cannot be left or completed again before it pops.
    if (event.callback)
        event.callback();
}

} // namespace zorv
