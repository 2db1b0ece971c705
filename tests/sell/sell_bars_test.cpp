// The sell screen's bars: the square icon button and the status bar with its count of sales,
// last sync and client, in both languages and at both window sizes.
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/payment/data/models/order_model.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "sell_stage.h"
#include "shell/gallery.h"
#include "shell/languages.h"

#include <QHBoxLayout>
#include <QTest>

namespace zorv {
namespace {

using P = BottomLayerOfSellPage::Pair;

using test::kRu;
using test::kUz;

class SellBars : public ::testing::Test {
protected:
    // Localizations are global, so resetting them after each test stops a language set here from
    // leaking into later tests.
    void TearDown() override { setCurrentLocalizations(nullptr); }
    // Members are built in declaration order and destroyed in reverse, so the temporary directory
    // exists before the boxes open in its data folder and outlives them.
    test::TempDir dir_;
    test::OpenBoxes boxes_ {dir_ / "data"};
};

// A client whose name, balance and group are all filled, so every client pair has a visible value.
ClientModel client()
{
    ClientModel c = ClientModel::empty().getMock(12);
    c.name = "Dilnoza Karimova";
    // The balance is in hundredths: 12 345 678.9 shows as "123 456.78", the fraction cut towards
    // zero.
    c.balance = Number(12345678.9); // hundredths
    c.clientGroup = {3, "VIP"};
    return c;
}

// The bar reads the cashier name and the last sync time from preferences when it is built, so each
// case sets them before constructing it.
TEST_F(SellBars, TheStatusBarShowsItsPairsWithAndWithoutClient)
{
    Pref::setString(PrefKeys::current_cashier_name, "Aziz");
    // The sync value shows the first 16 characters and is blank when the text is shorter, so a
    // time with seconds is cut to minutes and a date alone shows nothing. Without a client, the
    // client pairs show an empty name, a zero balance and a text for no group.
    const struct {
        const AppLocalizations* texts;
        std::optional<ClientModel> client;
        const char* lastUpdate;
        std::vector<QString> shown; // label: value, pair by pair
    } cases[] = {
        {&kUz, std::nullopt,
            "2024-03-05T09:07", // 16 characters: shown whole
            {"Xodim: Aziz", "Sotuv: 0", "Sinxronizatsiya: 2024-03-05T09:07", "Mijoz: ", "Balans: 0",
                "Turi: Mavjud emas"}},
        {&kRu, client(),
            "2024-03-05", // 10 characters: too short to show
            {"Сотрудник: Aziz", "Продажа: 0", "Синхронизация: ", "Клиент: Dilnoza Karimova",
                "Баланс: 123 456.78", "Тип: VIP"}},
        {&kUz, std::nullopt, "2024-03-05T09:07:02.123",
            {"Xodim: Aziz", "Sotuv: 0", "Sinxronizatsiya: 2024-03-05T09:07", "Mijoz: ", "Balans: 0",
                "Turi: Mavjud emas"}},
    };
    for (const auto& c : cases) {
        setCurrentLocalizations(c.texts);
        Pref::setString(PrefKeys::get_last_update, c.lastUpdate);
        BottomLayerOfSellPage bar(c.client);
        std::vector<QString> shown;
        // Pairs are numbered 0 to kPairCount - 1 and cast to the Pair enum; each one is read as
        // label, a space, then value.
        for (int i = 0; i < BottomLayerOfSellPage::kPairCount; ++i) {
            shown.push_back(bar.label(P(i)) + QLatin1Char(' ') + bar.value(P(i)));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// The first count is there as soon as the bar is built; later additions reach it through the box
// and may come later, hence the wait.
TEST_F(SellBars, AStoredSaleRaisesTheCountAtOnce)
{
    NuskBoxes::getOrders().add(OrderModel {});
    BottomLayerOfSellPage bar;
    EXPECT_EQ(bar.ordersCount(), 1);
    NuskBoxes::getOrders().add(OrderModel {});
    NuskBoxes::getOrders().add(OrderModel {});
    ASSERT_TRUE(test::waitUntil([&] { return bar.ordersCount() == 3; }));
    EXPECT_EQ(bar.value(P::sales), QStringLiteral("3"));

    bar.setClient(client());
    EXPECT_EQ(bar.value(P::client), QStringLiteral("Dilnoza Karimova"));
    bar.setClient(std::nullopt);
    EXPECT_EQ(bar.value(P::client), QString());

    // The value stays empty although the preference now holds a full time.
    Pref::setString(PrefKeys::get_last_update, "2030-01-01T00:00:00");
    EXPECT_EQ(bar.value(P::sync), QString()) << "read once, when the bar was made";
    {
        BottomLayerOfSellPage gone;
    }
    NuskBoxes::getOrders().clear(); // a bar that is gone hears nothing
    ASSERT_TRUE(test::waitUntil([&] { return bar.ordersCount() == 0; }));
}

TEST_F(SellBars, TheIconButtonRunsItsActionOnATap)
{
    int taps = 0;
    // The arguments are an icon resource, the action run on a tap, and the accessible name.
    AppBarIconButton button(
        QStringLiteral(":/assets/icons/setting.svg"), [&] { ++taps; },
        QStringLiteral("Sozlamalar"));
    button.show();
    EXPECT_EQ(button.sizeHint(), QSize(48, 48));
    // The button is a 48 × 48 square, so (24, 24) is its centre.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(24, 24));
    ASSERT_TRUE(test::waitUntil([&] { return taps == 1; }));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Sozlamalar"));
}

// In both languages and at every screen size, each label and value must be at least as wide as its
// size hint. Each pair's box is at most its design width (330 for sync, 203 for the rest) and
// exactly that width on screens 1920 wide or more.
TEST_F(SellBars, EachPairHoldsItsWholeTextsInBothLanguagesAndTakesTheDesignsWidthWhereThereIsRoom)
{
    Pref::setString(PrefKeys::current_cashier_name, "Employee name ");
    Pref::setString(PrefKeys::get_last_update, "2024-03-05T09:07:02.000");
    for (const test::ScreenSize screen : test::kScreens) {
        for (const AppLocalizations* texts : {static_cast<const AppLocalizations*>(&kUz),
                 static_cast<const AppLocalizations*>(&kRu)}) {
            setCurrentLocalizations(texts);
            SCOPED_TRACE(texts->localeName().toStdString() + " " + screen.name().toStdString());
            test::applySizing(screen);
            // The bar is laid out within the screen width less 48. The shot is thrown away, and
            // only the widths read after it are checked.
            auto* bar = new BottomLayerOfSellPage(client());
            test::GalleryStage stage(screen, bar, screen.width - 48);
            (void)stage.shotOfComponent();
            for (int i = 0; i < BottomLayerOfSellPage::kPairCount; ++i) {
                const P pair = P(i);
                SCOPED_TRACE(bar->label(pair).toStdString());
                for (AppBaseText* text : {bar->labelWidget(pair), bar->valueWidget(pair)}) {
                    EXPECT_GE(text->width(), text->sizeHint().width())
                        << "cut: " << text->text().toStdString();
                }
                const int design = pair == P::sync ? 330 : 203;
                EXPECT_LE(bar->pairBox(pair)->width(), design);
                if (screen.width >= 1920) {
                    EXPECT_EQ(bar->pairBox(pair)->width(), design)
                        << "the design's width where there is room";
                }
            }
        }
    }
}

// Renders the icon strip above a bar with a client and a bar without one, for each language and
// screen, saves the shot and checks one pixel in each.
TEST_F(SellBars, Gallery)
{
    Pref::setString(PrefKeys::current_cashier_name, "Dilnoza Karimova");
    Pref::setString(PrefKeys::get_last_update, "2024-03-05T09:07:02.000");
    NuskBoxes::getOrders().add(OrderModel {});
    for (const test::ScreenSize screen : test::kScreens) {
        for (const auto& [name, texts] :
            {std::pair<const char*, const AppLocalizations*> {"uz", &kUz}, {"ru", &kRu}}) {
            setCurrentLocalizations(texts);
            test::applySizing(screen);
            auto* strip = new QWidget;
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            // Each name becomes an icon resource path; the buttons' actions do nothing.
            for (const char* icon : {"setting", "search_grey", "sync", "receipt"}) {
                row->addWidget(new AppBarIconButton(
                    QStringLiteral(":/assets/icons/%1.svg").arg(QLatin1String(icon)), [] {}));
            }
            row->addStretch();
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(24);
            layout->addWidget(strip);
            layout->addWidget(new BottomLayerOfSellPage(client()));
            layout->addWidget(new BottomLayerOfSellPage());
            test::GalleryStage stage(screen, column, screen.width - 48);
            const QImage shot = test::saveToGallery(stage.shotOfComponent(),
                QStringLiteral("sell_bars_%1_%2").arg(QLatin1String(name), screen.name()));
            // The status bar is dark across its width; the icon square is light grey.
            const auto* bar = column->findChildren<BottomLayerOfSellPage*>().front();
            // The bar's top-right corner, 4 px inward, is mapped into the column. Both pixel
            // checks add 8 to column coordinates to reach the same spot in the shot.
            const QPoint barAt = bar->mapTo(column, QPoint(bar->width() - 4, 4));
            EXPECT_EQ(test::pixelAt(shot, QPointF(barAt) + QPointF(8, 8)).rgb(),
                QColor(0xFF2F3641u).rgb());
            // Column point (3, 24) lies inside the first icon button.
            EXPECT_EQ(test::pixelAt(shot, {8 + 3, 8 + 24}).rgb(), QColor(0xFFF1F2F4u).rgb());
        }
    }
}

} // namespace
} // namespace zorv
