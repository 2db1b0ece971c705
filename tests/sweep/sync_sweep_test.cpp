// The sync dialog with every write of its run failed in turn, once and from then on (a full disk,
// freed before a restart): after each failure the run ends in its list with the cause one tap
// away, the dialog answers, a retry (Enter, after a restart when the fault stays) runs it to its
// end and closes it once, and what was downloaded is stored as a run without failures stores
// it, also after a restart.
#include "features/sync/domain/sync_type.h"
#include "features/sync/presentation/sync_dialog.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zorv {
namespace {

using namespace test;

SyncDialog* syncDialog(SweepTill& till)
{
    for (QWidget* route : till->navigator().routeWidgets()) {
        if (auto* dialog = qobject_cast<SyncDialog*>(route)) {
            return dialog;
        }
    }
    return nullptr;
}

void seedCashBox()
{
    Pref::setInt(PrefKeys::cashBoxId, 3);
}

// Enter on the dialog (its run, or its retry), then the run's time.
void runSync(SweepTill& till)
{
    SyncDialog* dialog = syncDialog(till);
    ASSERT_NE(dialog, nullptr);
    dialog->setFocus();
    QTest::keyClick(dialog, Qt::Key_Return);
    till.rest();
}

struct Downloaded {
    std::size_t employees, clients, brands, categories, products;
    bool lastUpdate;
    bool operator==(const Downloaded&) const = default;
    static Downloaded read()
    {
        return {NuskBoxes::getEmployees().length(), NuskBoxes::getClients().length(),
            NuskBoxes::getBrands().length(), NuskBoxes::getCategories().length(),
            NuskBoxes::getProducts().length(),
            !Pref::getString(PrefKeys::get_last_update, "").empty()};
    }
};

void PrintTo(const Downloaded& d, std::ostream* os)
{
    *os << d.employees << " employees, " << d.clients << " clients, " << d.brands << " brands, "
        << d.categories << " categories, " << d.products << " products, last update "
        << d.lastUpdate;
}

class SyncSweep : public ::testing::TestWithParam<int> { };

TEST_P(SyncSweep, EveryWriteOfARunRefusedInTurnIsToldAndTheRetryEndsTheRunOnce)
{
    const int language = GetParam();
    const auto open = [](SweepTill& till) {
        spawn(appShowDialog(
            PageRegistry::create(AppPage::syncDialog, SyncType::partially), till.window()));
        till.settle();
    };
    WriteSweep sweep;
    Downloaded whole {};
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedCashBox);
        open(till);
        run.begin();
        runSync(till);
        run.end();
        EXPECT_EQ(syncDialog(till), nullptr) << "the dialog closes after a whole run";
        till.restart();
        whole = Downloaded::read();
    });
    std::cout << sweep.describe("sync dialog") << std::endl;
    ASSERT_GT(n, 3);
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name() + " of " + sweep.written()[fault.write - 1]);
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedCashBox);
            open(till);
            run.begin();
            runSync(till);
            ASSERT_TRUE(run.fired());
            ASSERT_NE(syncDialog(till), nullptr) << "a run with a refused write is not done";
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            EXPECT_TRUE(till.syncCauseShown(run.error()))
                << "never told; shown: " << shownTexts().join(" | ").toStdString();
            if (!fault.lasting && fault.write == 1
                && fault.error == std::errc::no_space_on_device) {
                till.shot(QStringLiteral("sync_not_saved"));
            }
            if (fault.error == std::errc::io_error || fault.lasting) {
                if (fault.lasting) {
                    // The disk still full: the retry fails as the run did.
                    EXPECT_TRUE(run.diskFull());
                }
                till.restart();
                open(till);
            }
            runSync(till);
            run.end();
            EXPECT_EQ(syncDialog(till), nullptr) << "the retry ends the run";
            till.restart();
            EXPECT_EQ(Downloaded::read(), whole);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SyncSweep, ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
