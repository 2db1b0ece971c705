// The sell screen's parts that stand on their own: the catalogue grid over the boxes, the tab
// strip, the order list with its totals and the Control side of a key press.
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/categories_path_widget.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/network_image/network_image_loader.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/control_side.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "features/sell/presentation/widgets/sell_page_drawer.h"
#include "features/sell/presentation/widgets/tabs_part.h"
#include "l10n/app_localizations.h"

#include "key_input.h"
#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/held_element.h"
#include "shell/navigator_stage.h"
#include "shell/picture_server.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include "shell/languages.h"
#include "utils/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <limits>

namespace zorv {
namespace {

using test::SellBoxesStage;
using test::waitUntil;

using test::kRu;
using test::kUz;

class GridTest : public ::testing::Test {
protected:
    GridTest()
    {
        // Nine products with ids 1 to 9, each priced 1000; product 3 alone has stock 0, so it is
        // the one out of stock, and the others hold 5. Product i ends up in row i - 1 of the
        // product grid.
        for (int id = 1; id <= 9; ++id) {
            SellBoxesStage::put(SellBoxesStage::product(
                id, "Mahsulot " + std::to_string(id), std::to_string(id), 1000, id == 3 ? 0 : 5));
        }
        // One category of three products with two subcategories. The name and the count 3 make the
        // first category cell's text "Ichimliklar (3)".
        NuskBoxes::getCategories().put(store::Key(1),
            CategoryModel(1, "Ichimliklar", nullptr, 3,
                {SubCategoryModel(11, "Choy"), SubCategoryModel(12, "Sok")}));
        // Handles the events that the box writes queued before the grid gets its size and is
        // shown.
        test::drainEvents();
        // At 700 by 800 all nine product cells fit: the tooltip test expects shownRows to be 0 to
        // 8.
        grid.resize(700, 800);
        // Each callback only records what reached it, so the tests can compare ids in tap order.
        grid.onProduct = [this](const ProductModel& p) { products.push_back(p.id); };
        grid.onCategory = [this](const AnyCategoryModel& c) { categories.push_back(baseOf(c).id); };
        grid.onAddLongPress = [this] { ++addPresses; };
        grid.show();
    }
    // Clicks the centre of a cell. cellRect is taken in the viewport's coordinates, which is why
    // the click goes to the viewport and not to the grid.
    void click(int row)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row).center());
    }

    // Declared before the grid, so it is built first and, by the language's member order,
    // destroyed after the grid.
    SellBoxesStage boxes;
    GridViewWidget grid;
    std::vector<std::int64_t> products;
    std::vector<std::int64_t> categories;
    int addPresses = 0;
};

// Table-driven: each status is set on the same grid in turn. Each case checks the cell count, the
// first cell's text and that the error panel stays hidden.
TEST_F(GridTest, CellsFollowTheStatus)
{
    struct Case {
        const char* name;
        GridContent content;
        int cells;
        QString firstText;
    };
    // Copies the category that the fixture wrote, including its two subcategories, so the
    // subcategory and product cases have a current category.
    const CategoryModel drinks = *NuskBoxes::getCategories().get(store::Key(1));
    // Subcategories are built without a count and show "(0)". In the first local catalogue, id 42
    // is in no box, so 7 and 2 give two cells plus the add cell, three in all. An empty local
    // catalogue is the add cell "+" alone.
    const std::vector<Case> cases = {
        {"categories", {.status = SellStateStatus::category}, 1, QStringLiteral("Ichimliklar (3)")},
        {"subcategories", {.status = SellStateStatus::subCategory, .currentCategory = drinks}, 2,
            QStringLiteral("Choy (0)")},
        {"every product", {.status = SellStateStatus::product, .currentCategory = drinks}, 9,
            QStringLiteral("Mahsulot 1")},
        {"a local catalogue, stale ids left out, then the add cell",
            {.status = SellStateStatus::customCategory,
                .currentCategory = CustomCategoryModel(0, "K", {7, 42, 2}),
                .productIds = std::vector<std::int64_t> {7, 42, 2}},
            3, QStringLiteral("Mahsulot 7")},
        {"an empty local catalogue is its add cell",
            {.status = SellStateStatus::customCategory,
                .currentCategory = CustomCategoryModel(0, "K", {}),
                .productIds = std::vector<std::int64_t> {}},
            1, QStringLiteral("+")},
    };
    for (const Case& c : cases) {
        grid.setContent(c.content);
        ASSERT_EQ(grid.gridModel()->rowCount(), c.cells) << c.name;
        EXPECT_EQ(grid.gridModel()->index(0).data().toString(), c.firstText) << c.name;
        EXPECT_FALSE(grid.errorPanel()->isVisible()) << c.name;
    }
    // Only the initial status shows the error panel, and its text names the status.
    grid.setContent({.status = SellStateStatus::initial});
    EXPECT_TRUE(grid.errorPanel()->isVisible());
    EXPECT_EQ(
        grid.errorPanel()->text(), QStringLiteral("Error of grid view: stateStatus is initial"));
}

TEST_F(GridTest, TapsGoToTheirActionsAndTheAddCellTakesOnlyALongPress)
{
    // The category status has the one cell, and a tap on it reports category id 1.
    grid.setContent({.status = SellStateStatus::category});
    click(0);
    EXPECT_EQ(categories, std::vector<std::int64_t> {1});
    // Cells 0 and 1 are products 3 and 4, and cell 2 is the add cell.
    grid.setContent({.status = SellStateStatus::customCategory,
        .currentCategory = CustomCategoryModel(0, "K", {3, 4}),
        .productIds = std::vector<std::int64_t> {3, 4}});
    click(0); // out of stock: the sell controller decides
    click(1);
    // Both taps are reported in order, product 3's included, although its stock is 0.
    EXPECT_EQ(products, (std::vector<std::int64_t> {3, 4}));
    click(2);
    EXPECT_EQ(addPresses, 0) << "a plain tap on the add cell only shows the press";
    // Holding the press with no manual clock waits in real time for the long press, up to 3000 ms.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2).center());
    EXPECT_TRUE(waitUntil([&] { return addPresses == 1; }, 3000));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2).center());
}

TEST_F(GridTest, AStockWriteRefreshesItsCellWithoutRebuildingAndANewProductRebuildsOnce)
{
    // Takes the rebuild count once the product content is set, so later counts are compared
    // against it.
    grid.setContent({.status = SellStateStatus::product});
    const int rebuilds = grid.gridModel()->rebuilds();
    std::vector<int> changedRows;
    // Records the first row of each dataChanged signal: a cell refresh shows up here, while a
    // rebuild shows up in rebuilds().
    QObject::connect(grid.gridModel(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex&) { changedRows.push_back(from.row()); });
    // A stock write on product 5, which is in row 4. The notice can come after this call, so the
    // test waits for it below.
    NuskBoxes::getProducts().get(store::Key(5))->updateStock(false, Number(std::int64_t {1}));
    ASSERT_TRUE(waitUntil([&] { return !changedRows.empty(); }));
    // Only product 5's row changed, and the rebuild count did not move.
    EXPECT_EQ(changedRows, std::vector<int> {4});
    EXPECT_EQ(grid.gridModel()->rebuilds(), rebuilds);
    grid.setContent({.status = SellStateStatus::product});
    EXPECT_EQ(grid.gridModel()->rebuilds(), rebuilds) << "the same content builds nothing";

    std::vector<std::pair<store::Key, ProductModel>> added;
    // Three new products are written in one putAll.
    for (int id = 10; id <= 12; ++id) {
        added.emplace_back(store::Key(id), SellBoxesStage::product(id, "Yangi", "", 1, 1));
    }
    NuskBoxes::getProducts().putAll(std::move(added));
    // 9 + 3 = 12 rows once the rebuild has run.
    ASSERT_TRUE(waitUntil([&] { return grid.gridModel()->rowCount() == 12; }));
    // Runs any rebuild still queued before counting, so that an extra rebuild would show here.
    test::drainEvents();
    EXPECT_EQ(grid.gridModel()->rebuilds(), rebuilds + 1) << "three notices, one rebuild";
}

TEST_F(GridTest, SelectedProductsAreMarkedFromASet)
{
    grid.setContent({.status = SellStateStatus::product});
    // Ids 2 and 9 are rows 1 and 8, because rows follow ids from 1.
    grid.setSelectedIds(std::make_shared<const std::unordered_set<std::int64_t>>(
        std::unordered_set<std::int64_t> {2, 9}));
    std::vector<int> marked;
    for (int row = 0; row < grid.gridModel()->rowCount(); ++row) {
        if (grid.gridModel()->index(row).data(CatalogueGridModel::selectedRole).toBool()) {
            marked.push_back(row);
        }
    }
    EXPECT_EQ(marked, (std::vector<int> {1, 8}));
    // For each screen size, the sizing is applied before its grid is made and staged at half the
    // screen's width. Product 2 is selected so that the saved shot shows the mark.
    for (const test::ScreenSize screen : test::kScreens) {
        test::applySizing(screen);
        auto* shown = new GridViewWidget;
        shown->setContent({.status = SellStateStatus::product});
        shown->setSelectedIds(std::make_shared<const std::unordered_set<std::int64_t>>(
            std::unordered_set<std::int64_t> {2}));
        test::GalleryStage stage(screen, shown, screen.width / 2);
        shown->setFixedHeight(screen.height - 100);
        test::saveToGallery(
            stage.shotOfWindow(), QStringLiteral("sell_grid_%1").arg(screen.name()));
    }
}

// A stock that is not a number limits nothing: its cell is drawn as an available product's,
// where the picture of a product out of stock lies under a veil.
TEST_F(GridTest, AStockThatIsNotANumberIsDrawnAsAvailable)
{
    // Product 10 has a NaN stock and joins the nine in row 9.
    SellBoxesStage::put(SellBoxesStage::product(
        10, "Mahsulot 10", "10", 1000, std::numeric_limits<double>::quiet_NaN()));
    test::drainEvents();
    grid.setContent({.status = SellStateStatus::product});
    ASSERT_EQ(grid.gridModel()->rowCount(), 10);
    ASSERT_EQ(grid.gridModel()->rowOfProduct(10), 9);
    // The shot is of the whole grid, so cell corners from the viewport are mapped into grid
    // coordinates before sampling.
    const QImage shot = grid.grab().toImage();
    test::saveToGallery(shot, QStringLiteral("sell_grid_stock_not_a_number"));
    // Beside the sign that stands in for a picture, above the name bar.
    const auto beside = [&](int row) {
        return test::pixelAt(shot,
            QPointF(grid.viewport()->mapTo(&grid, grid.cellRect(row).topLeft())) + QPointF(4, 40));
    };
    // Row 0 is product 1, in stock, as the reference; row 2 is product 3, with stock 0.
    EXPECT_EQ(beside(9), beside(0)) << "drawn as a product in stock";
    EXPECT_NE(beside(2), beside(0)) << "product 3, out of stock, is veiled";
}

// Each shown cell's name lies under its NameTooltip, the dark one of the basket rows, in place
// of the platform's: it shows on hover and goes 50 ms after the pointer leaves, on the program
// clock; a tap on it is the cell's tap. The add cell has no name and no tooltip.
TEST_F(GridTest, EachShownCellsNameHasItsNameTooltip)
{
    // The manual clock stands in for the program clock while scoped is alive. Tooltip delays then
    // move only with clock.advance.
    ManualClock clock;
    ScopedClock scoped(clock);
    grid.setContent({.status = SellStateStatus::category});
    // Tooltips appear after setContent, so the test waits for them.
    ASSERT_TRUE(waitUntil([&] { return grid.nameTooltip(0) != nullptr; }));
    EXPECT_EQ(grid.nameTooltip(0)->tooltipMessage(), QStringLiteral("Ichimliklar (3)"));

    // Switching content gives cell 0 the new name's tooltip, which the test waits for.
    grid.setContent({.status = SellStateStatus::product});
    ASSERT_TRUE(waitUntil([&] {
        return grid.nameTooltip(0)
            && grid.nameTooltip(0)->tooltipMessage() == QStringLiteral("Mahsulot 1");
    }));
    // All nine rows are shown at the fixture's size, so every tooltip is checked below.
    const auto [first, last] = grid.shownRows();
    ASSERT_EQ(first, 0);
    ASSERT_EQ(last, 8);
    for (int row = first; row <= last; ++row) {
        SCOPED_TRACE(row);
        AppCustomTooltip* tip = grid.nameTooltip(row);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->tooltipMessage(), QStringLiteral("Mahsulot %1").arg(row + 1));
        const QRect cell = grid.cellRect(row);
        // Each tooltip lies within its cell and below the cell's centre.
        EXPECT_TRUE(cell.contains(tip->geometry())) << "over its own cell";
        EXPECT_GT(tip->geometry().top(), cell.center().y()) << "over the name bar at its foot";
        EXPECT_TRUE(grid.gridModel()->index(row).data(Qt::ToolTipRole).isNull())
            << "no platform tooltip besides";
    }

    // Row 4 is product 5.
    AppCustomTooltip* tip = grid.nameTooltip(4);
    // The grid is its own window, so the tooltip's centre is mapped into grid coordinates for the
    // move.
    QTest::mouseMove(grid.windowHandle(), tip->mapTo(&grid, tip->rect().center()));
    EXPECT_NE(tip->status(), AppCustomTooltip::Status::dismissed) << "at once";
    ASSERT_TRUE(
        waitUntil([&] { return tip->status() == AppCustomTooltip::Status::completed; }, 5000));
    test::saveToGallery(grid.grab().toImage(), QStringLiteral("sell_grid_name_tooltip"));
    // Onto the picture of the same cell: off the name.
    QTest::mouseMove(grid.windowHandle(),
        grid.viewport()->mapTo(&grid, grid.cellRect(4).topLeft() + QPoint(40, 40)));
    // At 49 ms the tooltip is still fully shown, and at 50 ms it starts to go: the 50 ms delay.
    clock.advance(std::chrono::milliseconds(49));
    EXPECT_EQ(tip->status(), AppCustomTooltip::Status::completed);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(tip->status(), AppCustomTooltip::Status::reverse);

    // A click on row 4's name tooltip reports product 5, the same as a tap on the cell.
    QTest::mouseClick(grid.nameTooltip(4), Qt::LeftButton);
    EXPECT_EQ(products, std::vector<std::int64_t> {5}) << "the tap on the name is the cell's";

    // An empty local catalogue is only the add cell, which has no name tooltip.
    grid.setContent({.status = SellStateStatus::customCategory,
        .currentCategory = CustomCategoryModel(0, "K", {}),
        .productIds = std::vector<std::int64_t> {}});
    ASSERT_TRUE(waitUntil([&] { return grid.nameTooltip(0) == nullptr; }));
}

// Builds a product with stock 5. An empty address leaves the images as the staged product has
// them.
ProductModel pictured(std::int64_t id, const QString& address)
{
    ProductModel p = SellBoxesStage::product(
        id, "Mahsulot " + std::to_string(id), std::to_string(id), 1000, 5);
    if (!address.isEmpty()) {
        p.images = {ImageModel {id, true, address.toStdString()}};
    }
    return p;
}

TEST(GridPicturesTest, CellsShowTheirPicturesOnceLoadedAndOurSignOtherwise)
{
    SellBoxesStage boxes;
    test::TempDir home;
    // Three solid 120 by 150 PNGs in distinct colours. The blue one is held, so its reply waits
    // until it is released below.
    test::PictureServer server;
    server.route("/red.png", {.body = test::PictureServer::png({120, 150}, QColor(0xFFF04438u))});
    server.route("/green.png", {.body = test::PictureServer::png({120, 150}, QColor(0xFF12B76Au))});
    server.route("/blue.png", {.body = test::PictureServer::png({120, 150}, QColor(0xFF3B81F4u))});
    server.hold("/blue.png");
    // Pictures are cached under the test's own folder; the folder is cleared at the end.
    NetworkImageLoader::useCacheFolder(home / "image_cache");
    const QString red = server.address("/red.png");
    const QString green = server.address("/green.png");
    const QString slow = server.address("/blue.png");
    // Products 1 and 2 share the red address; 3 is green; 4 has no address; 5 points at an
    // unrouted path; 6 is the held blue one.
    for (const auto& [id, address] : std::vector<std::pair<int, QString>> {{1, red}, {2, red},
             {3, green}, {4, {}}, {5, server.address("/missing.png")}, {6, slow}}) {
        SellBoxesStage::put(pictured(id, address));
    }
    test::drainEvents();
    for (const test::ScreenSize screen : test::kScreens) {
        test::applySizing(screen);
        auto* grid = new GridViewWidget;
        grid->setContent({.status = SellStateStatus::product});
        test::GalleryStage stage(screen, grid, screen.width / 2);
        grid->setFixedHeight(screen.height - 100);
        (void)grid->viewport()->grab(); // the cells drawn ask for their pictures
        // Red and green must load and the missing one must fail before any pixels are read. The
        // held blue one stays loading.
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto s = NetworkImageLoader::shared().status(server.address("/missing.png"));
                return NetworkImageLoader::shared().status(red) == NetworkImageLoader::Status::ready
                    && NetworkImageLoader::shared().status(green)
                    == NetworkImageLoader::Status::ready
                    && s == NetworkImageLoader::Status::failed;
            },
            10000));
        test::drainEvents();
        // Only the first screen size checks pixels and request counts. The other sizes just save
        // their shot.
        if (screen.width != test::kScreens[0].width) {
            test::saveToGallery(
                stage.shotOfWindow(), QStringLiteral("sell_grid_pictures_%1").arg(screen.name()));
            continue;
        }
        // Two cells with one address share one request.
        EXPECT_EQ(server.requests("/red.png"), 1) << "two cells, one request";
        EXPECT_EQ(server.waiting("/blue.png"), 1);

        const QImage shot = grid->viewport()->grab().toImage();
        // Samples 20 px above a cell's centre, inside the picture area.
        const auto at = [&](int row) {
            return shot.pixelColor(grid->cellRect(row).center() - QPoint(0, 20)).rgb();
        };
        EXPECT_EQ(at(0), 0xFFF04438u);
        EXPECT_EQ(at(1), 0xFFF04438u);
        EXPECT_EQ(at(2), 0xFF12B76Au);
        // No address, a failed one and one still loading: all three show our sign alike.
        EXPECT_EQ(at(4), at(3));
        EXPECT_EQ(at(5), at(3));
        test::saveToGallery(
            stage.shotOfWindow(), QStringLiteral("sell_grid_pictures_%1").arg(screen.name()));

        {
            // The slow one's cell is reused for another picture before its reply comes: the
            // late reply leaves it showing what it shows now.
            SellBoxesStage::put(pictured(6, green));
            // Lets the change to green reach the cell before the held blue reply is released.
            test::drainEvents();
            server.release("/blue.png");
            ASSERT_TRUE(waitUntil(
                [&] {
                    return NetworkImageLoader::shared().status(slow)
                        == NetworkImageLoader::Status::ready;
                },
                10000));
            test::drainEvents();
            const QImage after = grid->viewport()->grab().toImage();
            // Row 5 is product 6, and it still shows green after the late blue reply has arrived.
            EXPECT_EQ(
                after.pixelColor(grid->cellRect(5).center() - QPoint(0, 20)).rgb(), 0xFF12B76Au);
        }
    }
    // Clears the cache folder so later tests do not use this one.
    NetworkImageLoader::useCacheFolder({});
}

// A tab with only its id, number and optional client set.
TabModel tab(std::int64_t id, std::int64_t number, std::optional<ClientModel> client = std::nullopt)
{
    TabModel t;
    t.id = id;
    t.number = number;
    t.client = std::move(client);
    return t;
}

TEST(TabsPartTest, LabelsArrowsPlusAndTheCurrentBorder)
{
    test::SellBoxesStage boxes;
    std::vector<std::int64_t> chosen, cancelled;
    std::vector<bool> switched;
    int adds = 0;
    // Each callback records what reached it, so the taps can be checked against ids and
    // directions.
    TabsPart part({.onChoose = [&](const TabModel& t) { chosen.push_back(t.id); },
        .onCancel = [&](const TabModel& t) { cancelled.push_back(t.id); },
        .onSwitch = [&](bool forward) { switched.push_back(forward); },
        .onAdd = [&] { ++adds; }});
    part.resize(900, 80);
    part.show();
    ClientModel client;
    client.id = 77;
    client.name = "Aziz Karimov";
    const std::vector<TabModel> tabs = {tab(100, 1), tab(200, 2, client), tab(300, 3)};
    // With one tab and false as the last argument, neither the arrows nor the add button show.
    part.setTabs({tabs[0]}, tabs[0], false);
    EXPECT_FALSE(part.leftArrow()->isVisible()) << "one tab: no arrows";
    EXPECT_FALSE(part.addButton()->isVisible());
    part.setTabs(tabs, tabs[1], true);
    test::drainEvents();
    ASSERT_EQ(part.tabButtons().size(), 3u);
    EXPECT_TRUE(part.leftArrow()->isVisible());
    EXPECT_TRUE(part.addButton()->isVisible());
    EXPECT_EQ(part.currentIndex(), 1);
    // Without a client the label is "Tab" and the number; with a client it is the client's name.
    EXPECT_EQ(TabsPart::labelOf(tabs[0]), QStringLiteral("Tab 1"));
    EXPECT_EQ(TabsPart::labelOf(tabs[1]), QStringLiteral("Aziz Karimov"));
    EXPECT_TRUE(part.tabButtons()[1]->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively));
    QStringList texts;
    for (QLabel* l : part.tabButtons()[1]->findChildren<QLabel*>()) {
        texts << l->text();
    }
    // A client's tab holds two labels: the name and "ID:" followed by the client's id.
    EXPECT_EQ(texts, (QStringList {QStringLiteral("Aziz Karimov"), QStringLiteral("ID: 77")}));
    const auto tapOn
        = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    // Taps tab 3, then tab 1's cross, then the left arrow, the right arrow and the add button.
    tapOn(part.tabButtons()[2]);
    tapOn(part.closeButtons()[0]);
    tapOn(part.leftArrow());
    tapOn(part.rightArrow());
    tapOn(part.addButton());
    EXPECT_TRUE(waitUntil([&] { return adds == 1 && switched.size() == 2; }, 3000));
    EXPECT_EQ(chosen, std::vector<std::int64_t> {300});
    EXPECT_EQ(cancelled, std::vector<std::int64_t> {100});
    // The left arrow reports false and the right arrow reports true, in tap order.
    EXPECT_EQ(switched, (std::vector<bool> {false, true}));
}

// The strip as a screen reader meets it: the tabs are page tabs with the current one selected,
// each cross says in the screen's language which tab it closes, and presses do what taps do.
TEST(TabsPartTest, TheTabsAreSelectablePagesAndEachCrossNamesTheTabItCloses)
{
    test::SellBoxesStage boxes;
    std::vector<std::int64_t> chosen, cancelled;
    int adds = 0;
    TabsPart part({.onChoose = [&](const TabModel& t) { chosen.push_back(t.id); },
        .onCancel = [&](const TabModel& t) { cancelled.push_back(t.id); },
        .onSwitch = [](bool) {},
        .onAdd = [&] { ++adds; }});
    part.resize(900, 80);
    part.show();
    ClientModel client;
    client.id = 77;
    client.name = "Aziz Karimov";
    const std::vector<TabModel> tabs = {tab(100, 1), tab(200, 2, client)};
    part.setTabs(tabs, tabs[1], true);
    test::drainEvents();
    // A press here goes through the accessible press action, not a mouse event, and then runs the
    // queued events.
    const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    const auto press = [&](QWidget* w) {
        of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        test::drainEvents();
    };
    // setTabs was called once before this loop. The names below still change with the language, so
    // they follow the localizations current when they are read.
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        const bool uz = texts == &kUz;
        SCOPED_TRACE(uz ? "uz" : "ru");
        ASSERT_EQ(part.tabButtons().size(), 2u);
        // Both tabs are selectable page tabs, and only index 1, the current tab, is selected.
        for (std::size_t i = 0; i < 2; ++i) {
            QAccessibleInterface* page = of(part.tabButtons()[i]);
            EXPECT_EQ(page->role(), QAccessible::PageTab);
            EXPECT_TRUE(page->state().selectable);
            EXPECT_EQ(page->state().selected, i == 1) << "the current tab is the selected one";
        }
        EXPECT_EQ(of(part.tabButtons()[0])->text(QAccessible::Name), QStringLiteral("Tab 1"));
        EXPECT_EQ(of(part.closeButtons()[0])->text(QAccessible::Name),
            uz ? QStringLiteral("Yopish: Tab 1") : QStringLiteral("Закрыть: Tab 1"));
        EXPECT_EQ(of(part.closeButtons()[1])->text(QAccessible::Name),
            uz ? QStringLiteral("Yopish: Aziz Karimov") : QStringLiteral("Закрыть: Aziz Karimov"));
        EXPECT_EQ(of(part.addButton())->text(QAccessible::Name),
            uz ? QStringLiteral("Tab qo'shish") : QStringLiteral("Добавить вкладку"));
    }
    // Resets the localizations before the presses, which do not depend on the language.
    setCurrentLocalizations(nullptr);
    press(part.tabButtons()[0]);
    press(part.closeButtons()[1]);
    press(part.addButton());
    EXPECT_TRUE(waitUntil([&] { return adds == 1; }, 3000));
    // The tab press chooses id 100, and the second cross cancels id 200.
    EXPECT_EQ(chosen, std::vector<std::int64_t> {100});
    EXPECT_EQ(cancelled, std::vector<std::int64_t> {200});
}

TEST(OrderListTest, RowsTotalsAndReasons)
{
    test::SellBoxesStage boxes;
    setCurrentLocalizations(&kUz);
    ManualClock clock;
    ScopedClock scoped(clock);
    QWidget window;
    window.resize(760, 560);
    // The list sits at (20, 20) and is 700 by 500 inside a 760 by 560 window. That leaves room to
    // move the pointer off it.
    auto* list = new OrderListView(&window);
    list->setGeometry(20, 20, 700, 500);
    window.show();
    // Waits for the window to be exposed so that the pointer moves below reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<int> taps;
    int ends = 0;
    list->onRowTapped = [&](int row) { taps.push_back(row); };
    list->onHighlightEnd = [&] { ++ends; };
    // Prices are in hundredths: 1250000 shows as "12 500", and quantity 2 gives a sum of "25 000".
    OrderListItemDataModel choy {.name = "Choy",
        .price = 1250000,
        .productId = 1,
        .isLastAdded = true,
        .quantity = Number(std::int64_t {2})};
    // 999 shows as "9.99". Quantity 1.5 gives 14.985, which the list shows as "14.98".
    OrderListItemDataModel olma {
        .name = "Olma", .price = 999, .productId = 2, .quantity = Number(1.5)};
    OrderListItemDataModel bepul {.name = "Bepul mahsulot nomi juda uzun bo'lishi mumkin",
        .price = 0,
        .productId = 3,
        .quantity = Number(std::int64_t {1})};
    // Each row pairs an item with its warnings; only the free product has one. The last argument
    // is true, so the highlights start.
    list->setRows(
        {{choy, {}}, {olma, {}}, {bepul, {QStringLiteral("1. Mahsulotga narx belgilanmagan!")}}},
        /*toAnimateBucket=*/true);
    test::drainEvents();
    const OrderListModel* m = list->model();
    struct Cell {
        int row;
        int role;
        QString text;
    };
    for (const Cell& c : {Cell {0, OrderListModel::priceRole, QStringLiteral("12 500")},
             Cell {0, OrderListModel::quantityRole, QStringLiteral("2")},
             Cell {0, OrderListModel::sumRole, QStringLiteral("25 000")},
             Cell {1, OrderListModel::quantityRole, QStringLiteral("1.5")},
             Cell {1, OrderListModel::priceRole, QStringLiteral("9.99")},
             Cell {1, OrderListModel::sumRole, QStringLiteral("14.98")}}) {
        EXPECT_EQ(m->index(c.row).data(c.role).toString(), c.text) << c.row << " " << c.role;
    }

    // The last-added row glows for 200 ms up and 200 ms down; the mark pulses three times
    // 500 ms up and down: 3 000 ms. Each says so when it ends.
    EXPECT_TRUE(list->isGlowing());
    EXPECT_TRUE(list->isPulsing());
    EXPECT_EQ(list->glowPulse().params().blurRadius, 4);
    EXPECT_EQ(list->warningPulse().params().spreadRadius, 15);
    // 200 + 199 ms is still glowing, and the glow ends at 400 ms. onHighlightEnd has then fired
    // once.
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_GT(list->glow(), 0.0) << "the glow is drawn";
    clock.advance(std::chrono::milliseconds(199));
    EXPECT_TRUE(list->isGlowing());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(list->isGlowing()) << "400 ms in all";
    EXPECT_EQ(ends, 1);
    // 400 + 2599 = 2999 ms is still pulsing, and the pulse ends at 3000 ms, so the second end is
    // reported.
    clock.advance(std::chrono::milliseconds(2599));
    EXPECT_TRUE(list->isPulsing());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(list->isPulsing());
    EXPECT_EQ(ends, 2) << "both highlights end and say so";

    // Every shown row has its name's tooltip; the row with warnings keeps it, and its mark has
    // the warnings' tooltip with the yellow cart.
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(list->nameTooltip(row), nullptr) << row;
    }
    EXPECT_EQ(list->nameTooltip(2)->tooltipMessage(),
        QStringLiteral("Bepul mahsulot nomi juda uzun bo'lishi mumkin"));
    // Row 0 has no warnings, so it has no warning tooltip.
    EXPECT_EQ(list->warningTooltip(0), nullptr);
    AppCustomTooltip* warning = list->warningTooltip(2);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(
        warning->tooltipMessage().contains(QStringLiteral("1. Mahsulotga narx belgilanmagan!")));
    const QRect item = list->list()->visualRect(m->index(2));
    // The warning tooltip covers the row's warning mark and does not overlap the name's tooltip.
    EXPECT_TRUE(warning->geometry().intersects(list->warningMarkArea(item)));
    EXPECT_FALSE(warning->geometry().intersects(list->nameTooltip(2)->geometry()));
    EXPECT_TRUE(m->index(2).data(Qt::ToolTipRole).isNull()) << "no plain item tooltip besides";

    // The warnings' tooltip shows at once and goes 300 ms after the pointer leaves.
    const auto hover = [&](QWidget* over) {
        QTest::mouseMove(window.windowHandle(), over->mapTo(&window, over->rect().center()));
    };
    hover(warning);
    EXPECT_NE(warning->status(), AppCustomTooltip::Status::dismissed) << "at once";
    ASSERT_TRUE(
        waitUntil([&] { return warning->status() == AppCustomTooltip::Status::completed; }, 5000));
    // (750, 550) is inside the window but outside the list, which ends at (720, 520).
    QTest::mouseMove(window.windowHandle(), QPoint(750, 550));
    // At 299 ms the warning tooltip has not started to go; at 300 ms it has.
    clock.advance(std::chrono::milliseconds(299));
    EXPECT_NE(warning->status(), AppCustomTooltip::Status::reverse);
    EXPECT_NE(warning->status(), AppCustomTooltip::Status::dismissed);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(warning->status(), AppCustomTooltip::Status::reverse);
    // The name's, 50 ms after.
    AppCustomTooltip* name = list->nameTooltip(2);
    hover(name);
    EXPECT_NE(name->status(), AppCustomTooltip::Status::dismissed);
    ASSERT_TRUE(
        waitUntil([&] { return name->status() == AppCustomTooltip::Status::completed; }, 5000));
    QTest::mouseMove(window.windowHandle(), QPoint(750, 550));
    // The name's tooltip starts to go 50 ms after the pointer leaves, not 300 ms.
    clock.advance(std::chrono::milliseconds(49));
    EXPECT_NE(name->status(), AppCustomTooltip::Status::reverse);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(name->status(), AppCustomTooltip::Status::reverse);

    // A tap on a row, also on its name's tooltip, is the row's tap.
    const QRect second = list->list()->visualRect(m->index(1));
    // Clicks row 1 near its right edge. The click on row 2's name tooltip then counts as row 2's
    // tap.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
        QPoint(second.right() - 10, second.center().y()));
    QTest::mouseClick(list->nameTooltip(2), Qt::LeftButton);
    EXPECT_EQ(taps, (std::vector<int> {1, 2}));

    CalculationPart totals([] {});
    // 2501400 hundredths shows as "25 014" with no fraction, while 2501405 shows as "25 014.05".
    totals.setTotals(2501400, 2501400, {QStringLiteral("Joriy savat bo'sh!")});
    EXPECT_EQ(totals.totalText(), QStringLiteral("25 014"));
    EXPECT_EQ(totals.jamiText(), QStringLiteral("25 014"));
    totals.setTotals(2501405, 2501405, {QStringLiteral("Joriy savat bo'sh!")});
    EXPECT_EQ(totals.totalText(), QStringLiteral("25 014.05"));
    EXPECT_EQ(totals.jamiText(), QStringLiteral("25 014.05"));
    // Reasons are numbered from 1 in the tooltip text.
    EXPECT_EQ(totals.tooltipText(), QStringLiteral("1. Joriy savat bo'sh!"));
    ASSERT_NE(totals.tooltip(), nullptr);
    EXPECT_TRUE(
        totals.tooltip()->tooltipMessage().contains(QStringLiteral("1. Joriy savat bo'sh!")));
    // With no reasons the tooltip is removed.
    totals.setTotals(0, 0, {});
    EXPECT_EQ(totals.tooltip(), nullptr) << "no reason, no tooltip";
    setCurrentLocalizations(nullptr);
}

TEST(ControlSideTest, TheRightControlIsToldApartByItsNativeKey)
{
    QWidget target;
    target.show();
    ControlSide side;
    struct Case {
        bool right;
        bool leftHeld;
        bool rightHeld;
    };
    // One case holds Left Control and one holds Right Control.
    for (const Case c : {Case {false, true, false}, Case {true, false, true}}) {
        // withControl holds the side chosen by c.right while the lambda runs. After it returns,
        // neither side reads as held.
        test::withControl(&target, c.right, [&] {
            EXPECT_EQ(side.leftHeld(), c.leftHeld);
            EXPECT_EQ(side.rightHeld(), c.rightHeld);
            // onlyRightHeld is true only in the Right Control case.
            EXPECT_EQ(side.onlyRightHeld(), c.right);
        });
        EXPECT_FALSE(side.leftHeld() || side.rightHeld()) << "released";
    }
}

TEST(SellPageDrawerTest, SevenEntriesInOrderInBothLanguages)
{
    test::SellBoxesStage boxes;
    for (const AppLocalizations* texts :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(texts);
        std::vector<DrawerItemEnum> kinds;
        QStringList titles;
        // The items come from an empty argument, and the list is checked in both languages.
        for (const DrawerItem& item : SellPageDrawer::items({})) {
            kinds.push_back(item.type);
            titles << item.title;
        }
        EXPECT_EQ(kinds,
            (std::vector {DrawerItemEnum::notifications, DrawerItemEnum::settings,
                DrawerItemEnum::update, DrawerItemEnum::finance, DrawerItemEnum::checks,
                DrawerItemEnum::feedback, DrawerItemEnum::about}));
        // pick returns the Uzbek or the Russian text, as the current localizations choose.
        EXPECT_EQ(titles.first(),
            texts->pick(QStringLiteral("Bildirishnomalar"), QStringLiteral("Уведомления")));
        EXPECT_EQ(titles.last(),
            texts->pick(QStringLiteral("Dastur haqida"), QStringLiteral("О программе")));
    }
    // kRu is still current after the loop, so the dialog's paragraphs are in Russian. The reset
    // comes after them.
    AboutAppDialog about(QStringLiteral("Zorv"));
    EXPECT_EQ(about.paragraphs()[0], QStringLiteral("О программе Zorv"));
    EXPECT_TRUE(about.paragraphs()[2].startsWith(
        QStringLiteral("Программное обеспечение виртуальной\nкассы «Zorv»  (версия  ")));
    EXPECT_TRUE(about.paragraphs()[3].startsWith(QStringLiteral("Контакты: ")));
    setCurrentLocalizations(nullptr);
}

// The breadcrumb above the grid keeps its items while the path shortens and grows again: the
// item a cashier taps becomes the last, stays the same object for a screen reader and no longer
// leads anywhere, and each earlier item still leads back to its category.
TEST(CategoriesPath, ATappedItemStaysTheSameObjectAsThePathChanges)
{
    std::vector<std::int64_t> tapped;
    // The first callback is left empty; the second records the id of each tapped category.
    CategoriesPathWidget path(
        [] {}, [&](const AnyCategoryModel& c) { tapped.push_back(baseOf(c).id); });
    path.resize(900, 60);
    path.show();
    const AnyCategoryModel drinks = CategoryModel(1, "Ichimliklar", nullptr, 3, {});
    const AnyCategoryModel tea = SubCategoryModel(11, "Choy");
    const AnyCategoryModel green = SubCategoryModel(12, "Ko'k choy");
    path.setPath({drinks, tea, green});
    test::drainEvents();
    ASSERT_EQ(path.items().size(), 3u);
    // Keeps hold of items 0 and 1, so later checks can tell whether the same objects survive path
    // changes.
    const test::HeldElement first = test::holdElement(path.items()[0], "the first item");
    const test::HeldElement second = test::holdElement(path.items()[1], "the second item");
    // An item is pressable when its accessible state is not disabled.
    const auto pressable = [](const test::HeldElement& h) {
        return !QAccessible::queryAccessibleInterface(h.object)->state().disabled;
    };
    EXPECT_TRUE(pressable(second));

    // Pressing the second item reports Choy's id, 11.
    test::pressThroughTheLayer(second.object);
    EXPECT_EQ(tapped, std::vector<std::int64_t> {11});
    path.setPath({drinks, tea}); // as the sell screen answers the tap
    test::drainEvents();
    test::expectStillHeld(first, "once the path was cut back");
    test::expectStillHeld(second, "once the path was cut back");
    // Once the path is cut back, Choy is the last item: it is no longer pressable, and its name
    // keeps the separator.
    EXPECT_FALSE(pressable(second)) << "the last item leads nowhere";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(second.object)->text(QAccessible::Name),
        QStringLiteral("»  Choy"));

    path.setPath({drinks, tea, green});
    test::drainEvents();
    test::expectStillHeld(second, "once the path grew again");
    // When the path grows again, the same Choy object becomes pressable once more.
    EXPECT_TRUE(pressable(second));
    test::pressThroughTheLayer(first.object);
    // The first item still leads back to category 1.
    EXPECT_EQ(tapped, (std::vector<std::int64_t> {11, 1}));
    test::saveToGallery(path.grab().toImage(), QStringLiteral("sell_path_kept"));
}

} // namespace
} // namespace zorv
