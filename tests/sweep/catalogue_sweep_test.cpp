// The local catalogues with every write failed in turn, once and from then on (a full disk, a
// device that keeps failing): a new catalogue, its rename and its deletion, from the sell
// screen's strip, and products put into a catalogue. After each failure the cashier has read
// why, once, the strip answers again, what was refused is not there (also after a restart), no
// catalogue is stored under a key that is not its id, and the same steps then go through once.
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"
#include "features/custom_category/presentation/bloc/custom_category_bloc.h"
#include "features/custom_category/presentation/custom_categories_part.h"
#include "features/custom_category/presentation/custom_category_name_dialog.h"
#include "features/sell/data/models/category_model.h"

#include "sell_screen_reach.h"
#include "selling_told.h"
#include "shell/wait_until.h"

#include <gtest/gtest.h>

#include <iostream>

#include <QPointer>
#include <QTest>

namespace zorv {
namespace {

using namespace test;

// True when each stored catalogue sits under an integer key equal to its own id, and also true for
// an empty store, since the loop then never runs. It is checked after a refusal and after a
// restart, so a save that left a catalogue under some other key fails the test.
bool everyIdIsItsKey()
{
    const auto values = NuskBoxes::getCustomCategories().values();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it.key().isInt() || it->id != it.key().asInt()) {
            return false;
        }
    }
    return true;
}

// Read from the store on each call, so it gives what the writes left behind rather than what the
// strip shows.
std::size_t catalogues()
{
    return NuskBoxes::getCustomCategories().length();
}

// Drives the sell screen's strip through a new catalogue, its rename and its deletion, and stops
// at the first refused step; refusal follows the run's fault and reports whether its cause was
// told.
class CatalogueFlow {
public:
    CatalogueFlow(SweepTill& till, WriteSweep::Run& run)
        : refusal(till, run)
        , till_(till)
    { }

    // New "Sut", renamed "Non", deleted: false once a step was refused (and told, checked).
    bool run()
    {
        // The strip is looked up once per run and kept for button() and editMode(), so the run
        // must start on the sell screen with the strip shown.
        strip_ = shownOne<CustomCategoriesPart>(till_);
        if (!strip_) {
            ADD_FAILURE() << "no catalogue strip on the sell screen";
            return false;
        }
        const std::size_t before = catalogues();
        if (!strip_->addButton()) {
            ADD_FAILURE() << "no add button";
            return false;
        }
        till_->click(strip_->addButton());
        if (!answerName(QStringLiteral("Sut"))) {
            return false;
        }
        // A refused creation must leave the count as it was, and the run ends there because every
        // later step needs the new catalogue.
        if (refused()) {
            EXPECT_EQ(catalogues(), before) << "nothing half made stays";
            return false;
        }
        EXPECT_EQ(catalogues(), before + 1);
        // The new catalogue's id is read from the last key the store returns; the later steps find
        // its button by that id.
        const std::int64_t id = NuskBoxes::getCustomCategories().keys().back().asInt();
        // Edit mode is sought before the rename and again before the deletion; editMode returns at
        // once when the strip still has this catalogue in edit mode.
        if (!editMode(id)) {
            return false;
        }
        till_->click(button(id)->renameButton());
        if (!answerName(QStringLiteral("Non"))) {
            return false;
        }
        if (refused()) {
            // On a refused rename the stored name must still be the one given at creation.
            EXPECT_EQ(NuskBoxes::getCustomCategories().get(id)->name, "Sut");
            return false;
        }
        EXPECT_EQ(NuskBoxes::getCustomCategories().get(id)->name, "Non");
        if (!editMode(id)) {
            return false;
        }
        till_->click(button(id)->deleteButton());
        till_.settle();
        auto* confirm = topAs<ConfirmationDialog>();
        if (!confirm) {
            ADD_FAILURE() << "no delete question";
            return false;
        }
        till_->click(confirm->confirmButton());
        till_.settle();
        if (refused()) {
            // A refused deletion must leave the catalogue stored under its id.
            EXPECT_TRUE(NuskBoxes::getCustomCategories().containsKey(id));
            return false;
        }
        EXPECT_FALSE(NuskBoxes::getCustomCategories().containsKey(id));
        EXPECT_EQ(catalogues(), before);
        return true;
    }

    Refusal refusal;

private:
    // Looks only at the navigator's last route and gives null when there is none or when the top
    // route is some other widget type.
    template <class W> W* topAs()
    {
        const auto routes = till_->navigator().routeWidgets();
        return routes.isEmpty() ? nullptr : qobject_cast<W*>(routes.back());
    }
    // Matches the object name "customCategory_" followed by the id, for example customCategory_3
    // for id 3. It gives null when the strip shows no such button.
    CustomCategoryButton* button(std::int64_t id)
    {
        for (CustomCategoryButton* b : strip_->buttons()) {
            if (b->objectName() == QStringLiteral("customCategory_%1").arg(id)) {
                return b;
            }
        }
        return nullptr;
    }
    // Fails the test when no name dialog is on top. selectAll before typing replaces the name
    // already in the field, so the rename stores "Non" and not "SutNon".
    bool answerName(const QString& name)
    {
        till_.settle();
        auto* dialog = topAs<CustomCategoryNameDialog>();
        if (!dialog) {
            ADD_FAILURE() << "no name dialog";
            return false;
        }
        dialog->field()->selectAll();
        till_->typeText(dialog->field(), name);
        till_->key(Qt::Key_Return);
        till_.settle();
        return true;
    }
    // Holds the catalogue's button down until edit mode shows.
    bool editMode(std::int64_t id)
    {
        till_.settle();
        if (strip_->editedId() == id && button(id) && button(id)->isEditMode()) {
            return true;
        }
        CustomCategoryButton* b = button(id);
        if (!b) {
            ADD_FAILURE() << "no button for catalogue " << id;
            return false;
        }
        // The held widget is guarded by a QPointer because it may be destroyed while the press is
        // held; the release is sent only if it still exists.
        QPointer<QWidget> held(b->tap());
        QTest::mousePress(held, Qt::LeftButton, {}, held->rect().center());
        // The long press is timed by the program clock.
        bool took = false;
        // Up to 50 steps of 100 ms, five seconds of program clock in all. Events are drained after
        // each step so the long-press timer can fire and the strip can report the edited id.
        for (int i = 0; i < 50 && !took; ++i) {
            till_->clock().advance(std::chrono::milliseconds(100));
            drainEvents();
            took = strip_->editedId() == id;
        }
        if (held) {
            QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
        }
        till_.settle();
        EXPECT_TRUE(took) << "edit mode";
        return took && button(id) != nullptr;
    }
    // Whether the step's write was refused: then its cause was on the screen, read and
    // acknowledged, and no catalogue is stored under a key that is not its id.
    bool refused()
    {
        // When an info dialog is open, rest() lets the screen settle, and exactly one
        // AppInfoDialog must then be among the routes; a second one would mean the cause was told
        // twice.
        if (till_.infoDialog()) {
            till_.rest();
            int shown = 0;
            for (QWidget* route : till_->navigator().routeWidgets()) {
                shown += qobject_cast<AppInfoDialog*>(route) != nullptr ? 1 : 0;
            }
            EXPECT_EQ(shown, 1) << "the cause is told once";
        }
        // toldNow decides the outcome. Without a told refusal the step counts as passed, and the
        // key check runs only after a refusal.
        if (!refusal.toldNow()) {
            return false;
        }
        EXPECT_TRUE(everyIdIsItsKey());
        return true;
    }

    SweepTill& till_;
    // Null until run() finds the strip.
    CustomCategoriesPart* strip_ = nullptr;
};

// A catalogue "Sut" kept empty beside the sell screen's seed, and a category for the picker.
void seedCatalogue()
{
    seedSellScreen();
    NuskBoxes::getCategories().put(store::Key(0), CategoryModel::empty().getMock(0));
    NuskBoxes::getCustomCategories().put(store::Key(0), CustomCategoryModel(0, "Sut", {}));
}

// The product ids of the catalogue seeded under key 0, read from the store. The get is
// dereferenced unchecked, so that catalogue must stay stored.
std::vector<std::int64_t> storedProducts()
{
    return NuskBoxes::getCustomCategories().get(store::Key(0))->productIds;
}

class PickerFlow {
public:
    PickerFlow(SweepTill& till, WriteSweep::Run& run)
        : told(till, run)
        , till_(till)
    { }

    // The catalogue chosen on the strip, its add cell held down, products 1 and 2 put in and 1
    // taken out again, Enter: what the sell screen's grid then shows is what is stored.
    bool run()
    {
        auto* strip = shownOne<CustomCategoriesPart>(till_);
        if (!strip || strip->buttons().empty()) {
            ADD_FAILURE() << "no catalogue on the strip";
            return false;
        }
        till_->click(strip->buttons().front());
        till_.settle();
        auto* grid = till_->find<GridViewWidget>(QStringLiteral("GridViewWidget"));
        if (!grid || grid->gridModel()->rowCount() == 0) {
            ADD_FAILURE() << "no add cell in the catalogue";
            return false;
        }
        // The last cell of the catalogue's grid is its add cell. It is pressed, held until the
        // picker page is on top, and then released.
        const QPoint add = grid->cellRect(grid->gridModel()->rowCount() - 1).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, add);
        const bool opened = waitUntil(
            [&] { return qobject_cast<AddProductToCustomCategoryPage*>(till_->top()) != nullptr; });
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, add);
        auto* picker = qobject_cast<AddProductToCustomCategoryPage*>(till_->top());
        if (!opened || !picker) {
            ADD_FAILURE() << "the held add cell opened no picker";
            return false;
        }
        till_.settle();
        GridViewWidget* catalogue = picker->catalogueGrid();
        // The first cell of the picker's catalogue grid is clicked so that the seeded category's
        // products show in it.
        QTest::mouseClick(
            catalogue->viewport(), Qt::LeftButton, {}, catalogue->cellRect(0).center());
        till_.settle();
        // Product 1 is put in, then product 2, then product 1 is taken out again, which leaves
        // {2}. After each click, whether refused or not, the picker's target must equal what is
        // stored.
        bool refusedNone = true;
        for (const QString& name : {QStringLiteral("Product name 1"),
                 QStringLiteral("Product name 2"), QStringLiteral("Product name 1")}) {
            told.before();
            till_->clickItem(catalogue, name);
            till_.settle();
            if (!told.after(name.toStdString())) {
                refusedNone = false;
            }
            EXPECT_EQ(picker->bloc().state().targetCategory.productIds, storedProducts())
                << "the picker shows what is stored";
        }
        till_->key(Qt::Key_Return);
        till_.settle();
        EXPECT_TRUE(till_->topIs(QStringLiteral("SellPage")));
        // The grid holds one cell for each stored product plus the add cell; for {2} that is 2
        // rows.
        EXPECT_EQ(grid->gridModel()->rowCount(), static_cast<int>(storedProducts().size()) + 1)
            << "the sell screen's grid shows the stored catalogue and its add cell";
        return refusedNone;
    }

    SellingTold told;

private:
    SweepTill& till_;
};

class CatalogueSweep : public ::testing::TestWithParam<int> { };

TEST_P(CatalogueSweep, ANewCatalogueItsRenameAndItsDeletionRefusedInTurnAreToldAndRedone)
{
    const int language = GetParam();
    WriteSweep sweep;
    // The counting run uses no fault: the flow must go through, and n is the number of writes it
    // made.
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedSellScreen);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        CatalogueFlow flow(till, run);
        EXPECT_TRUE(flow.run());
    });
    EXPECT_EQ(n, 3) << "the new catalogue's one write, the rename and the deletion";
    std::cout << "local catalogues: new, rename, delete: " << n << " writes, "
              << WriteSweep::writesToFail(n).size() << " of them failed in turn" << std::endl;
    // Each fault gets a fresh till, the same seed and the same flow.
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedSellScreen);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            CatalogueFlow flow(till, run);
            // A screenshot is named for one case only: a passing full disk on the first write.
            if (fault.write == 1 && fault.error == std::errc::no_space_on_device
                && !fault.lasting) {
                flow.refusal.shotName = QStringLiteral("catalogue_not_saved");
            }
            // Every fault must stop the flow, must have fired and must be told, and no info dialog
            // may stay open after it.
            EXPECT_FALSE(flow.run());
            EXPECT_TRUE(run.fired());
            EXPECT_TRUE(flow.refusal.told());
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            EXPECT_FALSE(till.infoDialog()) << "the cause told once";
            // The count the refusal left is what a restart must find. With the disk mended, the
            // whole flow must then go through once, and since it creates and then deletes, the
            // count must end where it started.
            const std::size_t left = catalogues();
            till.restart();
            EXPECT_EQ(catalogues(), left);
            EXPECT_TRUE(everyIdIsItsKey()) << "after a restart";
            ASSERT_TRUE(toSellScreen(till));
            CatalogueFlow retry(till, run);
            retry.refusal.mended();
            EXPECT_TRUE(retry.run()) << "the disk mended, the steps go through once";
            EXPECT_EQ(catalogues(), left);
        });
    }
}

TEST_P(CatalogueSweep, ProductsPutIntoACatalogueRefusedInTurnAreToldAndShownAsStored)
{
    const int language = GetParam();
    WriteSweep sweep;
    const int n = sweep.count([&](WriteSweep::Run& run) {
        SweepTill till(language, seedCatalogue);
        ASSERT_TRUE(toSellScreen(till));
        run.begin();
        PickerFlow flow(till, run);
        EXPECT_TRUE(flow.run());
        run.end();
        // With products 1 and 2 put in and 1 taken out, only product 2 stays.
        EXPECT_EQ(storedProducts(), (std::vector<std::int64_t> {2}));
    });
    EXPECT_EQ(n, 3) << "one write a product";
    for (const WriteSweep::Fault& fault : sweep.allFaults(n)) {
        SCOPED_TRACE(fault.name());
        sweep.failAt(fault, [&](WriteSweep::Run& run) {
            SweepTill till(language, seedCatalogue);
            ASSERT_TRUE(toSellScreen(till));
            run.begin();
            PickerFlow flow(till, run);
            if (fault.write == 1 && fault.error == std::errc::no_space_on_device
                && !fault.lasting) {
                flow.told.shotName = QStringLiteral("catalogue_product_not_saved");
            }
            // A refused click makes run() return false. What was stored when the flow ended must
            // be what a restart finds.
            EXPECT_FALSE(flow.run());
            run.end();
            EXPECT_TRUE(flow.told.told());
            EXPECT_TRUE(screenSettled(till.window(), run.error(), true));
            const std::vector<std::int64_t> left = storedProducts();
            till.restart();
            EXPECT_EQ(storedProducts(), left) << "a restart finds what was shown";
        });
    }
}

// Each sweep runs once per language, and each test is named after its language.
INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueSweep,
    ::testing::Values(kSweepUzbek, kSweepRussian),
    [](const auto& info) { return sweepLanguageName(info.param).toStdString(); });

} // namespace
} // namespace zorv
