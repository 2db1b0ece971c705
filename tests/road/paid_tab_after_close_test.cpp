// A till stopped between storing a sale and dropping its paid tab keeps that tab in the saved
// sell screen; only the stored sale tells that it was paid. Closing the shift empties the
// stored sales: the paid tab must not come back on the sell screen afterwards.
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "road_steps.h"

#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using namespace test;

TEST(PaidTabAfterClose, ATabPaidJustBeforeAStopStaysPaidAfterTheShiftCloses)
{
    TempDir home;
    TillRoad road(home.path(), QDateTime(QDate(2026, 12, 15), QTime(10, 4, 0)));
    std::int64_t tabId = -1;
    try {
        ASSERT_EQ(road.start(), QStringLiteral("AuthPage"));
        signIn(road);
        chooseStoreAndCashBox(road);
        enterLevel(road, AccessLevelEnum::sell);
        openShift(road);
        sellTwoProducts(road);
        road.stop();

        // What a stop right after the payment's write leaves: the sale stored (and uploaded),
        // its tab still saved.
        nusk::initNusk(road.dataFolder());
        const auto saved = NuskBoxes::getSellState().get(0);
        ASSERT_TRUE(saved.has_value());
        ASSERT_EQ(saved->toSellState().tabs.size(), 1u);
        tabId = saved->toSellState().tabs[0].id;
        OrderModel sale;
        sale.externalId = "ZV-0001";
        sale.startedAt = QDateTime::fromMSecsSinceEpoch(tabId)
                             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                             .toStdString();
        sale.totalPrice = 4000000;
        sale.isUploaded = true;
        NuskBoxes::getOrders().add(sale);
        store::Nusk().close();

        ASSERT_EQ(road.start(), QStringLiteral("AccessLevelPage"));
        xReport(road, /*fromSellScreen=*/false);
        closeShift(road, QStringLiteral("100000"));
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        enterLevel(road, AccessLevelEnum::sell);
        openShift(road);
        auto* list = road.need<QListView>(QStringLiteral("orderList"));
        EXPECT_EQ(list->model()->rowCount(), 0) << "the paid basket came back";
        EXPECT_EQ(road.find(QStringLiteral("TabsButton0")), nullptr) << "the paid tab came back";
    } catch (const RoadError& e) {
        FAIL() << e.what();
    }
}

} // namespace
} // namespace zorv
