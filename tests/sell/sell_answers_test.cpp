// The sell controller against dialogs that answer at once, without any widget: what each answer
// of the close question, the quantity dialog, the not-found message and the client search does.

#include "features/sell/presentation/bloc/sell_dialogs.h"

#include "sell_stage.h"

#include <vector>

namespace zorv {
namespace {

using test::makeProduct;

// Answers every question with the answer set beforehand and keeps what it was asked.
class AnsweringDialogs : public SellDialogs {
public:
    // Confirmation and acknowledgement start as dismissed and client starts empty, so a test that
    // sets nothing gets dismissal or no client.
    Confirmation confirmation = Confirmation::dismissed;
    Acknowledgement acknowledgement = Acknowledgement::dismissed;
    QuantityAnswer quantityAnswer;
    std::optional<ClientModel> client;

    // The texts that were asked, and the last quantity arguments, are kept so tests can check what
    // the controller asked and not only what it changed.
    std::vector<QString> questions;
    std::vector<QString> messages;
    std::optional<OperationOnProductDialogArgs> quantityArgs;

    // Each override records its input, then completes at once with the preset answer; no widget is
    // ever shown.
    QCoro::Task<Confirmation> confirm(QString message) override
    {
        questions.push_back(message);
        co_return confirmation;
    }
    QCoro::Task<Acknowledgement> info(QString message) override
    {
        messages.push_back(message);
        co_return acknowledgement;
    }
    // These dialogs are not under test here, so they answer with a fixed closed or empty result.
    QCoro::Task<Closing> feedback() override { co_return Closing::closed; }
    QCoro::Task<RouteResult> screen(AppPage, std::any) override { co_return RouteResult {}; }
    void snackBar(QString, std::chrono::milliseconds) override { }
    // Only the last arguments are kept, since each case opens the dialog once.
    QCoro::Task<QuantityAnswer> quantity(OperationOnProductDialogArgs args) override
    {
        quantityArgs = std::move(args);
        co_return quantityAnswer;
    }
    QCoro::Task<std::optional<ClientModel>> chooseClient() override { co_return client; }
    QCoro::Task<Closing> about(QString) override { co_return Closing::closed; }
};

class SellAnswers : public test::SellStage {
protected:
    // Both preferences start off in every test; the quantity test turns askForCount back on
    // itself.
    void SetUp() override
    {
        Pref::setBool(PrefKeys::isNegativeSold, false);
        Pref::setBool(PrefKeys::askForCount, false);
    }
    // Replaces the controller with one built on these answers, optionally restored from a state;
    // each test closes the previous controller before calling this again.
    void make(std::optional<SellState> restored = std::nullopt)
    {
        bloc = std::make_shared<SellBloc>(
            SellBlocParams {.dialogs = answers, .restored = std::move(restored)});
    }
    // One tab holding two of product 1 and one of product 2, whose stock is out.
    SellState oneTab() const
    {
        // The basket pairs product ids with quantities, and tabs holds a copy of the current tab.
        // The client test expects the two to stay equal.
        SellState s;
        s.currentTab.id = 1001;
        s.currentTab.number = 1;
        s.currentTab.basket = Basket {{1, 2}, {2, 1}};
        s.tabs = {s.currentTab};
        s.tabSign = 1;
        return s;
    }
    // Shared, so the test keeps a handle to change answers after the controller has taken it.
    std::shared_ptr<AnsweringDialogs> answers = std::make_shared<AnsweringDialogs>();
};

TEST_F(SellAnswers, OnlyAYesClosesTheTabAndGivesItsStockBack)
{
    const struct {
        Confirmation answer;
        bool closes;
    } cases[] = {
        {Confirmation::yes, true},
        {Confirmation::no, false},
        {Confirmation::dismissed, false},
    };
    // Stock is put again each round, so every case starts at 3 and 10; a yes returns the tab's 2
    // and 1, giving 5 and 11.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        put(makeProduct(1, 3));
        put(makeProduct(2, 10));
        answers->confirmation = c.answer;
        answers->questions.clear();
        make(oneTab());
        bloc->add(SellTabCancelEvent {state().currentTab});
        test::drainEvents();
        // Exactly one question is asked, whatever the answer.
        EXPECT_EQ(answers->questions,
            std::vector<QString> {QStringLiteral("Mijozni o'chirimoqchimisiz?")});
        EXPECT_EQ(state().tabs.empty(), c.closes);
        EXPECT_EQ(stockOf(1), c.closes ? 5 : 3);
        EXPECT_EQ(stockOf(2), c.closes ? 11 : 10);
        bloc->close();
    }
}

// Holds the close question's answer until the test gives it.
class HeldDialogs : public AnsweringDialogs {
public:
    // confirm waits on this completion, so the test chooses when the yes arrives and what has
    // happened before it.
    Completion<Confirmation> answer;
    QCoro::Task<Confirmation> confirm(QString) override { return answer.wait(); }
};

TEST_F(SellAnswers, AYesAfterTheScreenClosedGivesNothingBack)
{
    put(makeProduct(1, 3));
    put(makeProduct(2, 10));
    auto held = std::make_shared<HeldDialogs>();
    bloc = std::make_shared<SellBloc>(SellBlocParams {.dialogs = held, .restored = oneTab()});
    bloc->add(SellTabCancelEvent {state().currentTab});
    // The screen closes while the question is still open. The yes that follows must not return
    // stock, remove the tab or report an error.
    bloc->close();
    held->answer.complete(Confirmation::yes);
    test::drainEvents();
    EXPECT_EQ(stockOf(1), 3);
    EXPECT_EQ(stockOf(2), 10);
    EXPECT_EQ(state().tabs.size(), 1u);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(SellAnswers, EachQuantityAnswerMovesTheStockAsTheDialogWasOpened)
{
    // With askForCount on, pressing a line opens the quantity dialog.
    Pref::setBool(PrefKeys::askForCount, true);
    using Kind = QuantityAnswer::Kind;
    const struct {
        QuantityAnswer answer;
        // line is product 1's expected quantity afterwards (none once the line is deleted), and
        // stock is its expected stock, starting from 8 in stock and 2 on the line. For example,
        // 0.5 returns 1.5, giving 9.5; closed and dismissed keep 2 and 8 whatever quantity they
        // carry.
        std::optional<Number> line;
        double stock;
    } cases[] = {
        {{Kind::submitted, 5}, 5, 5}, // 2 to 5 takes 3 more
        {{Kind::submitted, 2}, 2, 8}, // the same quantity changes nothing
        {{Kind::submitted, Number(0.5)}, Number(0.5), 9.5},
        {{Kind::deleted, 0}, std::nullopt, 10}, // the line goes, its 2 come back
        {{Kind::closed, 7}, 2, 8},
        {{Kind::dismissed, 7}, 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer.kind));
        put(makeProduct(1, 8));
        put(makeProduct(2, 10));
        answers->quantityAnswer = c.answer;
        make(oneTab());
        bloc->add(SellOrderedProductPressedEvent {stored(1)});
        test::drainEvents();
        // The dialog opens with the line's 2 and a limit of 10: the 8 in stock can go onto the
        // line as well as the 2 already on it.
        ASSERT_TRUE(answers->quantityArgs.has_value());
        EXPECT_EQ(answers->quantityArgs->quantity, Number(2));
        EXPECT_EQ(answers->quantityArgs->stock, 10) << "the stock plus the line";
        EXPECT_EQ(line(1), c.line);
        EXPECT_EQ(stockOf(1), c.stock);
        EXPECT_EQ(line(2), Number(1)) << "the other line stays";
        bloc->close();
    }
}

TEST_F(SellAnswers, OnlyOkEmptiesTheBufferOfABarcodeNotFound)
{
    for (const auto answer :
        {Acknowledgement::ok, Acknowledgement::closed, Acknowledgement::dismissed}) {
        SCOPED_TRACE(static_cast<int>(answer));
        answers->acknowledgement = answer;
        answers->messages.clear();
        make();
        // "7", "7" and then enter looks up code 77, which no product has, so the not-found message
        // appears once.
        for (const char* key : {"7", "7", "enter"}) {
            bloc->add(SellBarCodeScannedEvent {QString::fromLatin1(key)});
        }
        test::drainEvents();
        EXPECT_EQ(answers->messages.size(), 1u);
        // Any answer other than ok leaves the typed code in the buffer.
        EXPECT_EQ(bloc->barcodeBuffer().isEmpty(), answer == Acknowledgement::ok);
        bloc->close();
    }
}

TEST_F(SellAnswers, AChosenClientGoesOnTheTabAndNoneChangesNothing)
{
    put(makeProduct(1, 3));
    put(makeProduct(2, 10));
    make(oneTab());
    bloc->add(SellSearchClientEvent {});
    test::drainEvents();
    EXPECT_EQ(state(), oneTab()) << "closed without a client";

    // The chosen client must land both on the current tab and on its copy in tabs.
    const ClientModel kamola = ClientModel::empty().getMock(7);
    answers->client = kamola;
    bloc->add(SellSearchClientEvent {});
    test::drainEvents();
    EXPECT_EQ(state().currentTab.client, kamola);
    EXPECT_EQ(state().tabs[0], state().currentTab);
}

TEST_F(SellAnswers, WithoutDialogsEveryQuestionIsDismissed)
{
    put(makeProduct(1, 3));
    put(makeProduct(2, 10));
    // With no dialogs passed, closing the tab, pressing a line and searching for a client all act
    // as dismissed: state and stock stay as restored.
    bloc = std::make_shared<SellBloc>(SellBlocParams {.restored = oneTab()});
    bloc->add(SellTabCancelEvent {state().currentTab});
    bloc->add(SellOrderedProductPressedEvent {stored(1)});
    bloc->add(SellSearchClientEvent {});
    test::drainEvents();
    EXPECT_EQ(state(), oneTab());
    EXPECT_EQ(stockOf(1), 3);
}

} // namespace
} // namespace zorv
