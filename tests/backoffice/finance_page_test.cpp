// The finance page and its two new-operation dialogs on the real program, with the gateway
// replaced where a refusal or a slow reply is needed.
#include "backoffice_stage.h"
#include "orders_stage.h"

#include "app/async/completion.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/finance_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zorv {
namespace {

using test::click;
using test::TillStage;

FinancePage* openFinance(TillStage& till)
{
    QWidget* page = PageRegistry::create(AppPage::finance);
    spawn(AppNavigation::push(page));
    till.settle();
    return qobject_cast<FinancePage*>(page);
}

void storeOperations()
{
    auto box = NuskBoxes::getFinanceOperations();
    box.add(FinanceOperationModel{"2026-12-14", "Bank", 1250000, true, "Sender name 1", "Sender Type"});
    box.add(FinanceOperationModel{"2026-12-15", "Ijara", 300000, false, "Sender name 2", "Sender Type"});
}

QString cell(const FinancePage& page, int row, int column)
{
    return page.tableModel()->index(row, column).data().toString();
}

TEST(FinancePage, TheListShowsTheStoredOperationsAndTheFilterNarrowsThem)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        storeOperations();
        auto* page = openFinance(till);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->tableModel()->rowCount(), 2);
        EXPECT_EQ(cell(*page, 0, 0), QStringLiteral("1"));
        EXPECT_EQ(cell(*page, 0, 1), QStringLiteral("Kirim"));
        EXPECT_EQ(cell(*page, 1, 1), QStringLiteral("Chiqim")) << "in both languages";
        EXPECT_EQ(cell(*page, 0, 2), QStringLiteral("1250000")) << "the plain stored digits";
        EXPECT_EQ(page->tableModel()->index(1, 6).data(Qt::ToolTipRole).toString(), QStringLiteral("Ijara"));
        till.shot(QStringLiteral("finance"));
        click(page->chip(FinanceSortType::outcome));
        till.settle();
        ASSERT_EQ(page->tableModel()->rowCount(), 1);
        EXPECT_EQ(cell(*page, 0, 1), QStringLiteral("Chiqim"));
        NuskBoxes::getFinanceOperations().add(FinanceOperationModel{"", "", 5, false, "", ""});
        test::drainEvents();
        EXPECT_EQ(page->tableModel()->rowCount(), 2) << "a change of the box is shown";
        click(page->backButton());
        till.settle();
        EXPECT_FALSE(till.routeNames().contains(QStringLiteral("FinancePage")));
    }
}

TEST(FinanceDialogs, ARefusedIncomeIsToldAndTheEntriesStay)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        test::RecordingGateway gateway;
        ResponseModel refusal;
        refusal.success = false;
        refusal.error.message = "Kassada mablag' yetarli emas";
        gateway.replies[CreateOperationUseCase::path] = refusal;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        click(page->incomeButton());
        till.settle();
        auto* income = test::topRoute<IncomeActionDialog>(till.navigator());
        ASSERT_NE(income, nullptr);
        test::type(income->amountField(), QStringLiteral("15000"));
        test::type(income->noteField(), QStringLiteral("Bank"));
        till.shot(QStringLiteral("finance_income"));
        click(income->saveButton()->tap());
        ASSERT_TRUE(test::waitUntil([&] { return test::topRoute<AppInfoDialog>(till.navigator()) != nullptr; }));
        EXPECT_EQ(gateway.paths.size(), 1u);
        EXPECT_EQ(income->bloc().state().message, "Kassada mablag' yetarli emas");
        EXPECT_EQ(income->noteField()->text(), QStringLiteral("Bank")) << "the entries stay";
        EXPECT_FALSE(income->amountField()->text().isEmpty());
        till.shot(QStringLiteral("finance_income_refused"));
    }
}

// A gateway whose post replies wait until the test lets them go.
class SlowGateway final : public ApiBackend {
public:
    int posts = 0;
    Completion<ResponseModel> reply;
    QCoro::Task<ResponseModel> get(std::string) override { co_return ResponseModel::successReply(); }
    QCoro::Task<ResponseModel> post(std::string, Json) override
    {
        ++posts;
        co_return co_await reply.wait();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override { co_return ResponseModel::successReply(); }
};

TEST(FinanceDialogs, TheOutgoingDialogSendsOneRequestForADoublePress)
{
    for (int language : {test::kUzbek, test::kRussian}) {
        TillStage till(language);
        SlowGateway gateway;
        ScopedApiBackend scoped(gateway);
        auto* page = openFinance(till);
        click(page->outcomeButton());
        till.settle();
        auto* outgoing = test::topRoute<OutputProductsFinanceDialog>(till.navigator());
        ASSERT_NE(outgoing, nullptr);
        test::type(outgoing->amountField(), QStringLiteral("7"));
        till.shot(QStringLiteral("finance_outgoing"));
        click(outgoing->saveButton()->tap());
        QTest::mouseClick(outgoing->saveButton()->tap(), Qt::LeftButton, {}, QPoint(10, 10));
        test::drainEvents();
        EXPECT_EQ(gateway.posts, 1);
        EXPECT_FALSE(outgoing->saveButton()->params().loading) << "its look is unchanged";
        ResponseModel refusal;
        refusal.error.message = "Rad etildi";
        gateway.reply.complete(refusal);
        ASSERT_TRUE(test::waitUntil([&] { return outgoing->bloc().state().status == SubmissionStatus::failure; }));
        test::drainEvents();
        EXPECT_TRUE(outgoing->form()->isHidden());
        EXPECT_EQ(outgoing->failureText()->text(), QStringLiteral("Rad etildi"));
        till.shot(QStringLiteral("finance_outgoing_refused"));
    }
}

} // namespace
} // namespace zorv
