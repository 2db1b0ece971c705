#pragma once

#include "app/bloc/bloc.h"
#include "features/common/presentation/dialogs/dialogs.h"
#include "features/common/presentation/widgets/keypad/keypad_key.h"
#include "features/payment/data/models/order_model.h"
#include "features/payment/presentation/bloc/payment_state.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace zorv {

// A key of the payment keypad: a digit, the clear key or the erase key.
struct PaymentNumPressedEvent {
    KeypadKey key;
};
struct PaymentTypePressedEvent {
    PaymentTypeModel type;
};
struct PaymentCancelPressedEvent { };
struct PaymentBackSpacePressedEvent { };
// Completion by the button or Enter; the callback runs once the sale is stored.
struct PaymentCompleteEvent {
    std::function<void()> callback;
};
struct PaymentPaySimpleEvent {
    std::function<void()> callback;
};
struct PaymentListButtonPressedEvent {
    PaymentListButtonType button;
};
struct PaymentAddCommentEvent {
    QString text;
};
struct PaymentChooseEvent {
    int index = -1;
};
struct PaymentClientSearchEvent { };

// What completing a sale needs besides storing the order: the record built from the payment and
// the receipt print. The program's steps are PaymentHelper::getOrder and
// PrintingMethods::printSellReceipt; tests may put in their own.
struct PaymentSaleSteps {
    std::function<OrderModel(const QDateTime& startedAt, const PaymentState& state)> buildOrder;
    // Completes when the job is handed to the print service, or at once without a printer;
    // throws when printing fails.
    std::function<QCoro::Task<>(const OrderModel& order)> printReceipt;

    static PaymentSaleSteps program();
};

// The controller of the payment screen.
//
//   PaymentNumPressedEvent         a digit is typed (13 at most); clear and erase go on as theirs
//   PaymentTypePressedEvent        the typed amount, or what is left, goes to the payment type
//   PaymentCancelPressedEvent      the typed amount becomes "0"
//   PaymentBackSpacePressedEvent   the typed amount loses its last digit
//   PaymentCompleteEvent           adds PaymentPaySimpleEvent
//   PaymentPaySimpleEvent          stores the order, prints the receipt, runs the callback
//   PaymentListButtonPressedEvent  up and down move the selection round; delete drops a payment
//   PaymentAddCommentEvent         the comment, trimmed
//   PaymentChooseEvent             selects a row of the payment list
//   PaymentClientSearchEvent       the client search dialog; a chosen client becomes the sale's
class PaymentBloc : public Bloc<PaymentState, PaymentNumPressedEvent, PaymentTypePressedEvent,
                        PaymentCancelPressedEvent, PaymentBackSpacePressedEvent,
                        PaymentCompleteEvent, PaymentPaySimpleEvent, PaymentListButtonPressedEvent,
                        PaymentAddCommentEvent, PaymentChooseEvent, PaymentClientSearchEvent> {
public:
    // The dialogs come from the page; without them every question is dismissed at once.
    PaymentBloc(std::optional<ClientModel> client, std::shared_ptr<Dialogs> dialogs,
        QDateTime startedAt, PaymentBasket::Lines products,
        PaymentSaleSteps steps = PaymentSaleSteps::program());

    const QDateTime& startedAt() const { return startedAt_; }

    // The texts of the two failures a cashier is told about, each around its cause in the
    // screen's language (storageErrorText, printErrorText).
    static QString storeErrorText(const QString& cause);
    static QString printErrorText(const QString& cause);

private:
    QCoro::Task<> _numPressed(const PaymentNumPressedEvent& event);
    QCoro::Task<> _paymentTypePressed(const PaymentTypePressedEvent& event);
    QCoro::Task<> _cancelPressed(const PaymentCancelPressedEvent& event);
    QCoro::Task<> _backSpacePressed(const PaymentBackSpacePressedEvent& event);
    QCoro::Task<> _complete(const PaymentCompleteEvent& event);
    QCoro::Task<> _paySimple(const PaymentPaySimpleEvent& event);
    QCoro::Task<> _paymentListButtonPressed(const PaymentListButtonPressedEvent& event);
    QCoro::Task<> _addComment(const PaymentAddCommentEvent& event);
    QCoro::Task<> _choose(const PaymentChooseEvent& event);
    QCoro::Task<> _clientSearch(const PaymentClientSearchEvent& event);

    std::shared_ptr<Dialogs> dialogs_;
    QDateTime startedAt_;
    PaymentSaleSteps steps_;
};

} // namespace zorv
