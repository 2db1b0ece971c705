// The clients with every write failed in turn, from the sell screen's Ctrl+F: a client picked
// from the search goes onto a new tab, a new client is entered (the back office answers with
// its record) and then picked, and the lock button. After each refused write the cashier has
// read why and can leave the dialog; no client is kept that the screen did not show as kept;
// and once the disk is mended the same steps go through once. With every write from one on
// refused, the pick and the new client tried again on the full disk are told again, the back
// office is asked for the new client once, and the lock keeps the sell screen while its baskets
// cannot be stored; once space is freed and the till started again every step goes through.
#include "app/api/api_provider.h"
#include "features/client/domain/client_use_case.h"
#include "features/client/presentation/client_create_dialog.h"
#include "features/client/presentation/client_search_dialog.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/sell/domain/saved_sell_state.h"

#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

constexpr std::int64_t kNewClientId = 77;

// The back office: a new client's post answers with its record; everything else succeeds.
class ClientBackOffice final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string path, Json) override
    {
        ResponseModel reply = ResponseModel::successReply();
        if (path == ClientUseCase::kCreatePath) {
            ++creations;
            reply.data = Json {{"client",
                Json {{"id", kNewClientId}, {"name", "Dilnoza"}, {"phone", "998901234567"},
                    {"gender", "female"}}}};
        }
        co_return reply;
    }
    int creations = 0;
};

void seedClients()
{
    seedSellScreen();
    for (std::int64_t id : {1, 2}) {
        NuskBoxes::getClients().put(id, ClientModel::empty().getMock(id));
    }
}

// The client on the current tab of the saved sell screen, -1 without one.
std::int64_t savedTabClient()
{
    const auto saved = SavedSellState::restored();
    return saved && saved->currentTab.client ? saved->currentTab.client->id : -1;
}

class ClientFlow {
public:
    ClientFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // Whether every step ended as it should: the first client on the tab, the new one kept.
    bool run()
    {
        const bool all = pickAndCreate();
        lock();
        return all && till_->topIs(QStringLiteral("AccessLevelPage"));
    }
    // The pick and the new client, staying on the sell screen.
    bool pickAndCreate()
    {
        bool all = pick(QStringLiteral("Client name 1"));
        all = create() && all;
        return all;
    }

    Refusal refusal;

private:
    ClientSearchDialog* openSearch()
    {
        till_->key(Qt::Key_F, Qt::ControlModifier);
        till_.settle();
        auto* dialog = topAs<ClientSearchDialog>(till_);
        EXPECT_NE(dialog, nullptr) << "no client search but " << till_->topName().toStdString();
        return dialog;
    }
    // Leaves whatever dialog is still over the sell screen, as a cashier does with Escape.
    void backToSellScreen()
    {
        for (int i = 0; i < 3 && !till_->topIs(QStringLiteral("SellPage")); ++i) {
            till_->key(Qt::Key_Escape);
            till_.settle();
        }
        EXPECT_TRUE(till_->topIs(QStringLiteral("SellPage")))
            << "no way back from " << till_->topName().toStdString();
    }
    bool pick(const QString& name)
    {
        auto* dialog = openSearch();
        if (!dialog) {
            return false;
        }
        till_->clickItem(dialog->list(), name);
        till_.rest();
        const bool told = refusal.toldIfShown();
        backToSellScreen();
        return !told;
    }
    bool create()
    {
        auto* search = openSearch();
        if (!search) {
            return false;
        }
        till_->click(search->addButton());
        till_.settle();
        auto* form = topAs<ClientCreateDialog>(till_);
        if (!form) {
            ADD_FAILURE() << "no client form";
            return false;
        }
        till_->typeText(form->phoneField(), QStringLiteral("901234567"));
        till_->typeText(form->nameField(), QStringLiteral("Dilnoza"));
        till_->click(form->genderTile()->header());
        till_.settle();
        till_->click(form->genderTile()->optionTaps().at(1));
        till_.settle();
        till_->click(form->saveButton());
        till_.rest();
        const bool told = refusal.toldIfShown();
        backToSellScreen();
        return !told;
    }

public:
    void lock()
    {
        for (int i = 0; i < 2 && till_->topIs(QStringLiteral("SellPage")); ++i) {
            till_->click(QStringLiteral("accessLevel"));
            till_.settle();
            refusal.toldNow();
        }
    }

    SweepTill& till_;
};

class ClientSweep : public ::testing::TestWithParam<int> { };

TEST_P(ClientSweep, APickAndANewClientRefusedAtEachWriteAreToldAndKeepNothingHalfMade)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        ClientBackOffice office;
        ScopedApiBackend scoped(office);
        SweepTill till(language, seedClients);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        ClientFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
        EXPECT_EQ(savedTabClient(), 1) << "the picked client is on the tab";
        EXPECT_TRUE(NuskBoxes::getClients().containsKey(store::Key(kNewClientId)));
        EXPECT_EQ(office.creations, 1);
    });
    std::cout << sweep.describe("clients: a pick and a new client") << std::endl;
    EXPECT_GE(n, 3) << "the picked client, the baskets, the new client";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            ClientBackOffice office;
            ScopedApiBackend scoped(office);
            SweepTill till(language, seedClients);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            ClientFlow flow(till, run);
            if (fault.write == 1 && fault.error == std::errc::no_space_on_device) {
                flow.refusal.shotName = fault.lasting ? QStringLiteral("client_not_kept_disk_full")
                                                      : QStringLiteral("client_not_kept");
            }
            if (fault.lasting) {
                flow.pickAndCreate();
                if (run.fired()) {
                    EXPECT_TRUE(flow.refusal.told()) << "the refused write was told";
                    // The disk stays full: the cashier picks the client and enters the new one
                    // again, and is told again.
                    ClientFlow again(till, run);
                    EXPECT_FALSE(again.pickAndCreate()) << "nothing kept on a full disk";
                    EXPECT_TRUE(again.refusal.told()) << "told again";
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
                    EXPECT_TRUE(till->topIs(QStringLiteral("SellPage"))) << "the screen at rest";
                }
                flow.lock();
                if (till->topIs(QStringLiteral("SellPage"))) {
                    // The baskets cannot be stored: the sell screen stays, and says why.
                    till->click(QStringLiteral("accessLevel"));
                    till.rest();
                    EXPECT_TRUE(screenSettled(till.window(), run.error(), false));
                    EXPECT_TRUE(till.acknowledge());
                    EXPECT_EQ(till.infoDialog(), nullptr) << "told once";
                    EXPECT_TRUE(till->topIs(QStringLiteral("SellPage")));
                }
            } else {
                flow.run();
            }
            run.end();
            ASSERT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told()) << "the refused write was told";
            if (!fault.lasting) {
                EXPECT_TRUE(till->topIs(QStringLiteral("AccessLevelPage")));
            }
            EXPECT_LE(office.creations, 1) << "the back office creates the client once";

            till.restart();
            ASSERT_TRUE(toSellScreen(till));
            ClientFlow again(till, run);
            again.refusal.mended();
            EXPECT_TRUE(again.run()) << "the mended disk takes every step";
            EXPECT_EQ(savedTabClient(), 1);
            EXPECT_TRUE(NuskBoxes::getClients().containsKey(store::Key(kNewClientId)));
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ClientSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
