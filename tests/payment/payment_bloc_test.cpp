/*
 * Exercises PaymentBloc directly, without a page. Each test builds a bloc over a basket, feeds it
 * keypad, payment-type, list-button and completion events, and reads its state back. The keypad
 * types whole units while state keeps hundredths, so typing "1000" yields 100000. SaleRecorder
 * replaces the sale's order-building and receipt-printing steps: it counts the calls and lets a
 * test hold or fail the print. The boxes stage and the navigator stage stand up the real store and
 * a window for the bloc's dialogs and snack bars.
 */
#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/payment/presentation/bloc/payment_bloc.h"
#include "features/printing/data/models/print_failure.h"
#include "storage/nusk/nusk_boxes.h"

#include "app/async/completion.h"
#include "payment_stage.h"
#include "receipt/print_failure_texts.h"
#include "shell/navigator_stage.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace zorv {
namespace {

using test::NavigatorStage;

// Prices are in hundredths, so product(1, 1000000) costs 10 000 whole units.
ProductModel product(std::int64_t id, std::int64_t price)
{
    ProductModel p;
    p.id = id;
    p.name = "Product " + std::to_string(id);
    p.productStore.price = price;
    return p;
}

// The second part of kind is left empty here; only the first part, "cash" or "card", decides how a
// type is treated.
PaymentTypeModel paymentType(std::int64_t id, std::string name, std::string kind)
{
    PaymentTypeModel t;
    t.id = id;
    t.name = std::move(name);
    t.kind = {std::move(kind), ""};
    return t;
}

// kCard and kPayme share the kind "card" but are separate types, so each gets its own entry in the
// payments.
const PaymentTypeModel kCash = paymentType(0, "Naqt", "cash");
const PaymentTypeModel kCard = paymentType(1, "Karta", "card");
const PaymentTypeModel kPayme = paymentType(2, "Payme", "card");

// 30 000 in whole units.
PaymentBasket::Lines basketOf30000()
{
    // 1 000 000 hundredths × 3 = 3 000 000 hundredths, the 30 000 of the comment above.
    return {{product(1, 1000000), Number(3)}};
}

// The steps of a sale with a test's own order and print.
struct SaleRecorder {
    // built also numbers the orders, so the first order built gets externalId "ZV-1".
    int built = 0;
    int printed = 0;
    // When printFails is set, print throws a refusing PrintServiceError with this message; when
    // buildFails is set, buildOrder throws before anything is counted.
    std::optional<std::string> printFails;
    std::optional<std::string> buildFails;
    // While set, the print waits for it.
    std::optional<Completion<bool>> printHeld;

    PaymentSaleSteps steps()
    {
        PaymentSaleSteps s;
        // The order's total comes from the bloc's own state, and startedAt is the bloc's start
        // time as ISO text with milliseconds.
        s.buildOrder = [this](const QDateTime& startedAt, const PaymentState& state) {
            if (buildFails)
                throw std::runtime_error(*buildFails);
            ++built;
            OrderModel order;
            order.externalId = "ZV-" + std::to_string(built);
            order.totalPrice = state.getTotalAmount();
            order.startedAt = startedAt.toString(Qt::ISODateWithMs).toStdString();
            return order;
        };
        // The lambda is not itself a coroutine. It hands this to the static print, where the
        // pointer becomes a parameter kept in the coroutine frame, so nothing depends on the
        // lambda object living across a suspension.
        s.printReceipt = [this](const OrderModel&) -> QCoro::Task<> { return print(this); };
        return s;
    }

    static QCoro::Task<> print(SaleRecorder* self)
    {
        if (self->printHeld) {
            // The copy is taken before suspending. The test's complete() on printHeld resumes this
            // wait, so the copy waits on the same completion.
            Completion<bool> held = *self->printHeld;
            co_await held.wait();
        }
        // The count is taken before the failure check, so printed counts every attempt, including
        // failed ones.
        ++self->printed;
        if (self->printFails)
            throw PrintServiceError(*self->printFails, PrintFailure::refusing);
    }
};

class PaymentBlocTest : public ::testing::Test {
protected:
    // Each call builds a fresh bloc with its own dialogs bound to the stage's window, a fixed
    // start time and the recorder's steps. Tests that loop call it once per case, so no state
    // carries over between cases.
    std::shared_ptr<PaymentBloc> make(PaymentBasket::Lines lines = basketOf30000())
    {
        return std::make_shared<PaymentBloc>(std::nullopt,
            std::make_shared<WidgetDialogs>([this] { return &stage.window(); }),
            QDateTime(QDate(2024, 3, 5), QTime(9, 0)), std::move(lines), sale.steps());
    }
    // Each entry presses the clear key ("C"), the erase key (kErase) or the keys of its digits.
    static inline const QString kErase = QStringLiteral("erase");
    // One entry can hold several digits: "1000" sends four digit events in a row.
    static void keys(PaymentBloc& bloc, const QStringList& keys)
    {
        for (const QString& key : keys) {
            if (key == QStringLiteral("C")) {
                bloc.add(PaymentNumPressedEvent {kClearKey});
            } else if (key == kErase) {
                bloc.add(PaymentNumPressedEvent {kEraseKey});
            } else {
                for (const QChar digit : key)
                    bloc.add(PaymentNumPressedEvent {digitKey(digit.digitValue())});
            }
        }
    }
    // The map keeps the listed order, which matters because the bloc keeps payments in the order
    // of first use.
    static PaymentMap paid(std::initializer_list<std::pair<PaymentTypeModel, std::int64_t>> entries)
    {
        return PaymentMap(entries);
    }

    // The boxes are declared first, so they are set up before stage and sale and torn down after
    // them.
    test::AllBoxesStage boxes;
    NavigatorStage stage;
    SaleRecorder sale;
};

// At most 13 digits, as every amount field takes: the largest typed amount in hundredths is
// an integer the store keeps exactly (up to 2^53).
TEST_F(PaymentBlocTest, KeypadTypesDigitsUpToThirteen)
{
    const QString bs = kErase;
    const struct {
        QStringList keys;
        std::string display;
    } cases[] = {
        {{"5"}, "5"},
        {{"0"}, "0"},
        {{"0", "0", "7"}, "7"},
        {{"1", "2", "0", bs}, "12"},
        {{"7", bs}, "0"},
        {{bs}, "0"},
        {{"4", "2", "C"}, "0"},
        {{"C"}, "0"},
        {QStringList(13, "9"), std::string(13, '9')},
        {QStringList(13, "9") << "1", std::string(13, '9')}, // a 14th digit is ignored
        {QStringList(13, "1") << "C"
                              << "5",
            "5"},
    };
    // Each case starts from a fresh bloc. Leading zeros are dropped ("0", "0", "7" shows "7"), and
    // erasing or clearing the last digit leaves "0", never an empty display.
    for (const auto& c : cases) {
        auto bloc = make();
        keys(*bloc, c.keys);
        EXPECT_EQ(bloc->state().displayText, c.display) << c.keys.join(' ').toStdString();
    }
    // Twenty nines keep only 13. That is 9 999 999 999 999 units, or 999 999 999 999 900
    // hundredths, below 2^53 = 9 007 199 254 740 992.
    auto largest = make();
    keys(*largest, QStringList(20, "9"));
    EXPECT_LE(largest->state().getDisplayTextInInt(), std::int64_t {1} << 53);

    auto bloc = make();
    keys(*bloc, {"1", "2", "3"});
    // The display is in whole units and getDisplayTextInInt gives hundredths, so "123" is 12300.
    EXPECT_EQ(bloc->state().getDisplayTextInInt(), 12300);
    // The separate backspace event drops the last digit just as the erase key does.
    bloc->add(PaymentBackSpacePressedEvent {});
    EXPECT_EQ(bloc->state().displayText, "12");
}

TEST_F(PaymentBlocTest, PaymentTypeTakesTheTypedAmountOrWhatIsLeft)
{
    const struct {
        const char* what;
        PaymentMap before;
        QString typed;
        PaymentTypeModel type;
        PaymentMap after;
    } cases[] = {
        {"cash over the total is change", {}, "50000", kCash, paid({{kCash, 5000000}})},
        {"a card gets only what is left", {}, "50000", kCard, paid({{kCard, 3000000}})},
        {"nothing typed: what is left", {}, "", kCard, paid({{kCard, 3000000}})},
        {"nothing typed, nothing left", paid({{kCash, 3000000}}), "", kCard,
            paid({{kCash, 3000000}})},
        {"typed replaces", paid({{kCash, 1000000}}), "5000", kCash, paid({{kCash, 500000}})},
        {"nothing typed adds the rest", paid({{kCash, 1000000}}), "", kCash,
            paid({{kCash, 3000000}})},
        {"a card with nothing left", paid({{kCash, 3000000}}), "100", kPayme,
            paid({{kCash, 3000000}})},
        // The card's own amount counts as not paid when it is replaced.
        {"card replaced within the total", paid({{kCard, 2000000}}), "25000", kCard,
            paid({{kCard, 2500000}})},
        {"card replaced beyond the total", paid({{kCash, 1000000}, {kCard, 1000000}}), "25000",
            kCard, paid({{kCash, 1000000}, {kCard, 2000000}})},
        {"order of first use is kept", paid({{kCard, 1000000}, {kCash, 500000}}), "3000", kCard,
            paid({{kCard, 300000}, {kCash, 500000}})},
    };
    // Each case replays its before payments by typing the amount in whole units (amount / 100) and
    // pressing the type. It asserts that the replay matched before going on.
    for (const auto& c : cases) {
        auto bloc = make();
        for (const auto& [type, amount] : c.before) {
            keys(*bloc, {QString::number(amount / 100)});
            bloc->add(PaymentTypePressedEvent {type});
        }
        ASSERT_EQ(bloc->state().payments, c.before) << c.what;
        if (!c.typed.isEmpty())
            keys(*bloc, {c.typed});
        // Example, "card replaced beyond the total": cash 10 000 and card 10 000 are paid. The
        // card's own 10 000 counts as unpaid, so 20 000 is left, and the typed 25 000 is cut to 2
        // 000 000 hundredths. "A card with nothing left" adds no entry at all.
        bloc->add(PaymentTypePressedEvent {c.type});
        EXPECT_EQ(bloc->state().payments, c.after) << c.what;
        // Every type press returns the display to "0", whether or not anything was typed.
        EXPECT_EQ(bloc->state().displayText, "0") << c.what;
    }
}

TEST_F(PaymentBlocTest, TotalsRemainderChangeAndCompletion)
{
    auto bloc = make({{product(1, 1000000), Number(3)}, {product(2, 12345), Number(0.5)}});
    // 3 × 1 000 000 + 0.5 × 12 345 = 3 006 172.5, cut once.
    EXPECT_EQ(bloc->state().getTotalAmount(), 3006172);
    EXPECT_FALSE(bloc->state().getEnabledToComplete());
    // The 20 000 by card fits in the 3 006 172 left, so the card keeps 2 000 000; the 15 000 in
    // cash then pays more than is due.
    keys(*bloc, {"20000"});
    bloc->add(PaymentTypePressedEvent {kCard});
    keys(*bloc, {"15000"});
    bloc->add(PaymentTypePressedEvent {kCash});
    EXPECT_EQ(bloc->state().getPaidAmount(), 3500000);
    EXPECT_EQ(bloc->state().getCardAmount(), 2000000);
    // 3 006 172 − 3 500 000 = −493 828. A negative mustPay is change, and completion is allowed.
    EXPECT_EQ(bloc->state().getMustPay(), -493828);
    EXPECT_TRUE(bloc->state().getEnabledToComplete());

    // An empty basket totals 0 and can be completed with no payment.
    auto empty = make({});
    EXPECT_EQ(empty->state().getTotalAmount(), 0);
    EXPECT_TRUE(empty->state().getEnabledToComplete());
}

TEST_F(PaymentBlocTest, ListButtonsMoveTheSelectionRoundAndDeleteTheSelectedPayment)
{
    using B = PaymentListButtonType;
    const struct {
        int payments;
        std::vector<B> presses;
        int selection;
        int left;
    } cases[] = {
        {3, {B::up}, 2, 3},
        {3, {B::down}, 0, 3},
        {3, {B::down, B::up}, 2, 3},
        {3, {B::up, B::down}, 0, 3},
        {3, {B::delete_}, -1, 3},
        {3, {B::down, B::down, B::delete_}, -1, 2},
        {0, {B::up}, -1, 0},
        {0, {B::down}, -1, 0},
        {2, {B::down, B::down, B::down}, 0, 2},
    };
    // selectedPaymentIndex starts at -1, meaning none. From none, up goes to the last row and down
    // to the first, and both wrap at the ends. A delete with no selection removes nothing, and
    // after a delete the selection is -1 again. With no payments, up and down leave -1.
    for (const auto& c : cases) {
        auto bloc = make();
        const PaymentTypeModel types[] = {kCard, kPayme, kCash};
        for (int i = 0; i < c.payments; ++i) {
            keys(*bloc, {"1000"});
            bloc->add(PaymentTypePressedEvent {types[i]});
        }
        for (B press : c.presses)
            bloc->add(PaymentListButtonPressedEvent {press});
        EXPECT_EQ(bloc->state().selectedPaymentIndex, c.selection);
        EXPECT_EQ(static_cast<int>(bloc->state().payments.size()), c.left);
    }
    auto bloc = make();
    for (const auto& type : {kCard, kPayme, kCash}) {
        keys(*bloc, {"1000"});
        bloc->add(PaymentTypePressedEvent {type});
    }
    // Choosing the same row twice keeps it chosen rather than clearing it.
    bloc->add(PaymentChooseEvent {1});
    bloc->add(PaymentChooseEvent {1});
    EXPECT_EQ(bloc->state().selectedPaymentIndex, 1);
    // This deletes index 1, kPayme; the other two keep their order.
    bloc->add(PaymentListButtonPressedEvent {B::delete_});
    EXPECT_EQ(bloc->state().payments, paid({{kCard, 100000}, {kCash, 100000}}));
    // Spaces at both ends of the comment are trimmed.
    bloc->add(PaymentAddCommentEvent {QStringLiteral("  eshik oldiga  ")});
    EXPECT_EQ(bloc->state().comment, "eshik oldiga");
}

TEST_F(PaymentBlocTest, CompletionStoresOneOrderUnderItsOwnKeyEvenWhenAskedTwice)
{
    auto bloc = make();
    // Nothing was typed, so cash takes all 3 000 000 that is left.
    bloc->add(PaymentTypePressedEvent {kCash});
    // The print is held, so the second complete event arrives while the first sale is still
    // completing.
    sale.printHeld.emplace();
    int callbacks = 0;
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    // This event arrives while the sale is completing. The checks below show it neither builds a
    // second order nor calls its callback.
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    EXPECT_TRUE(bloc->state().completing);
    sale.printHeld->complete(true);
    ASSERT_TRUE(test::waitUntil([&] { return callbacks > 0; }));
    // Draining the remaining events lets a late second callback or order show up in the counts.
    test::drainEvents();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(sale.built, 1);
    EXPECT_EQ(sale.printed, 1);
    auto orders = NuskBoxes::getOrders().values().toList();
    ASSERT_EQ(orders.size(), 1u);
    // The stored order's nuskId equals the key it is stored under in the box.
    EXPECT_EQ(orders[0].nuskId, NuskBoxes::getOrders().keys()[0].asInt());
    EXPECT_EQ(orders[0].externalId, "ZV-1");
}

TEST_F(PaymentBlocTest, CompletionIsRefusedWhileSomethingIsLeftToPay)
{
    auto bloc = make();
    // 100 000 of 3 000 000 is paid, so something is left. Completion does nothing, and completing
    // is not even set.
    keys(*bloc, {"1000"});
    bloc->add(PaymentTypePressedEvent {kCard});
    int callbacks = 0;
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    test::drainEvents();
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(bloc->state().completing);
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
}

TEST_F(PaymentBlocTest, PrintFailureAfterStoringStillCompletesTheSaleAndSaysSo)
{
    sale.printFails = "the printer refused the job";
    auto bloc = make();
    bloc->add(PaymentTypePressedEvent {kCash});
    int callbacks = 0;
    // The order is stored before printing, so the failing print still ends in the callback and one
    // stored order.
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    ASSERT_TRUE(test::waitUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
    auto& snack = SnackBarHost::of(&stage.window());
    // The cause in the screen's language; the service's words stay in the log.
    EXPECT_EQ(snack.currentText(),
        PaymentBloc::printErrorText(test::expectedText(PrintFailure::refusing, false)));
}

TEST_F(PaymentBlocTest, StoringFailureStoresNothingTellsItAndAllowsAnotherTry)
{
    auto bloc = make();
    bloc->add(PaymentTypePressedEvent {kCash});
    int callbacks = 0;

    // A box file that cannot grow: the add fails and is taken back.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored first, so a write past the limit fails with an error instead of ending
    // the process. The soft limit is set to 0 and restored right after the add, so the test relies
    // on the store write being tried while the event is added.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    setrlimit(RLIMIT_FSIZE, &saved);
    stage.settle();

    // The failed add is undone: no callback, no order, completing cleared, and an error overlay
    // shown over the page.
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
    EXPECT_FALSE(bloc->state().completing);
    EXPECT_TRUE(stage.navigator().hasOverlay()); // the error, over the page

    // The error overlay is popped before trying again. With the file limit restored, the second
    // try stores one order.
    AppNavigation::pop();
    stage.settle();
    bloc->add(PaymentCompleteEvent {[&] { ++callbacks; }});
    ASSERT_TRUE(test::waitUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
}

} // namespace
} // namespace zorv
