// The local catalogues: the strip over the box "local_categories" with its name dialog, edit
// mode and delete confirmation, and the product picker storing every toggle at once.
#include "app/language_provider.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/categories_path_widget.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/custom_category/presentation/add_product_to_custom_category_page.h"
#include "features/custom_category/presentation/custom_categories_part.h"
#include "features/custom_category/presentation/custom_category_name_dialog.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "l10n/app_localizations.h"
#include "utils/time/manual_clock.h"

#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/held_element.h"
#include "shell/languages.h"
#include "shell/navigator_stage.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/faulty_box_files.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <numbers>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;
using test::SellBoxesStage;
using test::waitUntil;

using test::kUz;

// Copies every record of the custom-category box into a vector in the order values() yields them.
// The tests index the result ([0], [1]) to mean the first and second catalogue made, so they rely
// on that order.
std::vector<CustomCategoryModel> stored()
{
    std::vector<CustomCategoryModel> all;
    for (const CustomCategoryModel& c : NuskBoxes::getCustomCategories().values()) {
        all.push_back(c);
    }
    return all;
}

// Looks through all children of type T under the active window and returns the last visible one,
// or nullptr when none is visible. The waits below treat nullptr as the dialog having closed. It
// calls findChildren on activeWindow() directly, so a window must be active when it runs.
template <class T> T* overlayOf()
{
    T* found = nullptr;
    for (T* candidate : QApplication::activeWindow()->findChildren<T*>()) {
        if (candidate->isVisible()) {
            found = candidate;
        }
    }
    return found;
}

// Clicks at the centre of the widget's own rect, the way a cashier's tap lands.
void tap(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Holds the press until the long press has taken effect.
bool longPress(QWidget* w, const std::function<bool()>& tookEffect)
{
    // A QPointer turns null once the widget is deleted. If the rebuild removes the pressed button
    // while the press is held, the release is skipped rather than sent to a widget that is gone.
    QPointer<QWidget> held(w);
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    // The press stays down for up to 3000 ms while the condition is polled, so a long-press timer
    // of any shorter length fires before the release.
    const bool took = waitUntil(tookEffect, 3000);
    if (held) { // edit mode rebuilds the strip: the button pressed may be gone
        QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
    }
    return took;
}

// Stages six products with ids 1 to 6, named "Mahsulot N" with barcode "46N" and price 100000×N.
// Product 6 gets 0 where the others get 10, and the picker test later puts it in as the
// out-of-stock one. It also stores two categories: key 1 with one subcategory and key 2, "Non",
// with none. Events are drained so each test starts with nothing pending.
class LocalCataloguesTest : public ::testing::Test {
protected:
    LocalCataloguesTest()
    {
        for (int id = 1; id <= 6; ++id) {
            SellBoxesStage::put(SellBoxesStage::product(id, "Mahsulot " + std::to_string(id),
                "46" + std::to_string(id), 100000 * id, id == 6 ? 0 : 10));
        }
        NuskBoxes::getCategories().put(store::Key(1),
            CategoryModel(1, "Ichimliklar", nullptr, 3, {SubCategoryModel(11, "Choy")}));
        NuskBoxes::getCategories().put(store::Key(2), CategoryModel(2, "Non", nullptr, 2, {}));
        registerProductSearchScreens();
        test::drainEvents();
    }
    void TearDown() override { setCurrentLocalizations(nullptr); }

    // Builds the strip once, on first use, as a child of the stage window. Its first callback
    // counts the "all" taps (the grid going home) in allTaps. Its second appends each opened
    // catalogue to chosen. settle() lets the first layout and show finish before a test touches
    // the buttons.
    CustomCategoriesPart* strip()
    {
        if (!part) {
            part = new CustomCategoriesPart([this] { ++allTaps; },
                [this](const CustomCategoryModel& c) { chosen.push_back(c); }, &stage.window());
            part->setGeometry(0, 100, 1000, 90);
            part->show();
            stage.settle();
        }
        return part;
    }

    // Waits for the name dialog and for keyboard focus on its field before typing, because keys
    // sent earlier would miss the field. It then submits with the button or with Return and waits
    // up to 3000 ms for the dialog to close. It finally settles so the strip has rebuilt before
    // the caller reads it.
    void nameIt(const QString& name, bool withButton)
    {
        ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
        auto* dialog = overlayOf<CustomCategoryNameDialog>();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == dialog->field(); }));
        QTest::keyClicks(dialog->field(), name);
        if (withButton) {
            tap(dialog->button()->tap());
            // The second tap lands while the first answer is being handled. The test that calls
            // this with withButton=true expects exactly one stored catalogue, so a doubled answer
            // would show up there.
            tap(dialog->button()->tap()); // a double press answers once
        } else {
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        }
        ASSERT_TRUE(
            waitUntil([] { return overlayOf<CustomCategoryNameDialog>() == nullptr; }, 3000));
        stage.settle();
    }

    SellBoxesStage boxes;
    NavigatorStage stage;
    // Null until strip() is first called; the tests call strip() before using it.
    CustomCategoriesPart* part = nullptr;
    // Counts calls of the strip's first callback. The delete test expects 1 after deleting the
    // catalogue that setCurrentCategory marked as shown.
    int allTaps = 0;
    std::vector<CustomCategoryModel> chosen;
};

// Adds catalogues up to four. After the fourth, addButton() returns nullptr and exactly four
// catalogue buttons remain.
TEST_F(LocalCataloguesTest, CreatedByNameStoredUnderItsKeyAndChosenUpToFourAtMost)
{
    setCurrentLocalizations(&kUz);
    strip();
    tap(part->addButton());
    nameIt(QStringLiteral("Ichimlik"), /*withButton=*/true);
    ASSERT_EQ(stored().size(), 1u) << "a double press adds one catalogue";
    const CustomCategoryModel first = stored()[0];
    EXPECT_EQ(first.name, "Ichimlik");
    // The record under key first.id carries that same id, which is what rename and delete look up
    // by.
    EXPECT_EQ(NuskBoxes::getCustomCategories().get(store::Key(first.id))->id, first.id);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], first) << "the new catalogue opens";

    // Enter on an empty field answers nothing; the button answers the empty name.
    tap(part->addButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
    auto* dialog = overlayOf<CustomCategoryNameDialog>();
    // Return on an empty field is expected to do nothing: the dialog stays open after settling.
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    stage.settle();
    EXPECT_NE(overlayOf<CustomCategoryNameDialog>(), nullptr);
    // Three spaces submitted through the button are stored as the empty name "" (stored()[1]
    // below), not refused.
    QTest::keyClicks(dialog->field(), QStringLiteral("   "));
    tap(dialog->button()->tap());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() == nullptr; }, 3000));
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1].name, "");

    for (const char* name : {"Uch", "To'rt"}) {
        tap(part->addButton());
        nameIt(QString::fromUtf8(name), /*withButton=*/false);
    }
    ASSERT_EQ(stored().size(), 4u);
    // Polls because the strip removes its add button only after rebuilding from the fourth stored
    // record.
    ASSERT_TRUE(waitUntil([&] { return part->addButton() == nullptr; }));
    EXPECT_EQ(part->buttons().size(), 4u);
    test::saveToGallery(
        stage.window().grab().toImage(), QStringLiteral("sell_local_catalogues_strip"));
}

TEST_F(LocalCataloguesTest, RenameKeepsTheOldNameForBlanksAndDeletingTheShownOneSendsTheGridHome)
{
    // Writes go through this handle, and the strip and the checks below read the same box.
    auto box = NuskBoxes::getCustomCategories();
    box.put(store::Key(0), CustomCategoryModel(0, "Sut", {1, 2}));
    box.put(store::Key(1), CustomCategoryModel(1, "Non", {3}));
    strip();
    ASSERT_EQ(part->buttons().size(), 2u);
    // Marks "Sut" as the catalogue the grid shows. Deleting it later is what makes allTaps reach
    // 1.
    part->setCurrentCategory(CustomCategoryModel(0, "Sut", {1, 2}));

    // editedId() reports the key of the catalogue in edit mode, here 0. The test waits again below
    // because the buttons are rebuilt after the press.
    ASSERT_TRUE(longPress(part->buttons()[0]->tap(), [&] { return part->editedId() == 0; }));
    ASSERT_TRUE(waitUntil([&] {
        return part->editedId() == 0 && part->buttons().size() == 2
            && part->buttons()[0]->isEditMode();
    }));
    tap(part->buttons()[0]->renameButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
    auto* dialog = overlayOf<CustomCategoryNameDialog>();
    // The dialog opens with the current name selected, so typed keys replace it.
    EXPECT_EQ(dialog->field()->selectedText(), QStringLiteral("Sut"));
    // The two spaces replace the selected "Sut". Submitting them must leave the stored name as
    // "Sut".
    QTest::keyClicks(dialog->field(), QStringLiteral("  "));
    tap(dialog->button()->tap());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() == nullptr; }, 3000));
    EXPECT_EQ(box.get(store::Key(0))->name, "Sut") << "blanks keep the old name";

    ASSERT_TRUE(
        waitUntil([&] { return part->buttons().size() == 2 && part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->renameButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
    // The name is preselected again, so the typed text replaces it and the stored name becomes
    // exactly "Sut mahsulotlari".
    QTest::keyClicks(
        overlayOf<CustomCategoryNameDialog>()->field(), QStringLiteral("Sut mahsulotlari"));
    QTest::keyClick(overlayOf<CustomCategoryNameDialog>()->field(), Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return box.get(store::Key(0))->name == "Sut mahsulotlari"; }, 3000));
    // A rename writes the name only; the product ids {1, 2} stay as they were.
    EXPECT_EQ(box.get(store::Key(0))->productIds, (std::vector<std::int64_t> {1, 2}));

    ASSERT_TRUE(
        waitUntil([&] { return part->buttons().size() == 2 && part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->deleteButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<ConfirmationDialog>() != nullptr; }));
    tap(overlayOf<ConfirmationDialog>()->confirmButton()->tap());
    ASSERT_TRUE(waitUntil([] { return overlayOf<ConfirmationDialog>() == nullptr; }, 3000));
    EXPECT_FALSE(box.containsKey(store::Key(0)));
    EXPECT_EQ(allTaps, 1) << "the grid goes home when the catalogue it shows is deleted";
    EXPECT_EQ(NuskBoxes::getProducts().length(), 6u) << "products are not touched";
    // With one catalogue left under the four-catalogue limit, the add button comes back.
    ASSERT_TRUE(waitUntil([&] { return part->buttons().size() == 1 && part->addButton(); }));
    // -1 is the value editedId() takes when no catalogue is in edit mode.
    EXPECT_EQ(part->editedId(), -1);
}

// The texts of the message dialog on top, none without one.
std::optional<QStringList> messageShown()
{
    return test::textsIn(overlayOf<AppInfoDialog>());
}

// Every stored catalogue holds its key as its id, so that it can be renamed and deleted.
bool everyIdIsItsKey()
{
    // A record counts only when its key is an integer equal to its id; any other key type or value
    // fails the whole check.
    const auto values = NuskBoxes::getCustomCategories().values();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it.key().isInt() || it->id != it.key().asInt()) {
            return false;
        }
    }
    return true;
}

// The write of a new catalogue (its one write: the record under its key, the key as its id), a
// rename and a delete refused in turn: nothing half made stays, the cashier reads why in the
// screen's language, and the same step then goes through.
TEST_F(LocalCataloguesTest, ARefusedWriteLeavesNoHalfMadeCatalogueAndIsTold)
{
    // The expected localized cause, which the message shows after the action's own prefix
    // ("Katalog saqlanmadi: " or "Katalog o'chirilmadi: ").
    const QString cause = QStringLiteral(
        "ma'lumotlarni diskka yozib bo'lmadi. Qayta urinib ko'ring; xato takrorlansa, dasturni "
        "qayta ishga tushiring.");
    setCurrentLocalizations(&kUz);
    // Sits over the stage's box folder, so failWrite set below decides per file whether a write is
    // refused.
    test::FaultyBoxFiles faulty(boxes.folder());
    strip();
    auto dismiss = [&] {
        QTest::keyClick(overlayOf<AppInfoDialog>(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return overlayOf<AppInfoDialog>() == nullptr; }, 3000));
    };
    // For failed = 1, the first write that touches the "local_categories" box is refused and later
    // writes pass. The count starts at zero for each value of the loop.
    for (int failed : {1}) {
        SCOPED_TRACE("write " + std::to_string(failed) + " of a new catalogue");
        int writes = 0;
        // Returning true refuses the write. ofBox limits the refusal to files of the named box, so
        // writes to other boxes still go through.
        faulty.files->failWrite = [&](const std::filesystem::path& file, auto) {
            return test::FaultyBoxFiles::ofBox(file, "local_categories") && ++writes == failed;
        };
        tap(part->addButton());
        nameIt(QStringLiteral("Sut"), /*withButton=*/true);
        ASSERT_TRUE(waitUntil([] { return messageShown().has_value(); }));
        EXPECT_TRUE(messageShown()->contains(QStringLiteral("Katalog saqlanmadi: ") + cause))
            << messageShown()->join('|').toStdString();
        // The refused write is the catalogue's one write, so nothing may be left in the box, not
        // even a record without its id.
        EXPECT_TRUE(stored().empty()) << "nothing half made stays";
        EXPECT_TRUE(chosen.empty()) << "no catalogue opens";
        dismiss();
    }
    // An empty failWrite lets every write through again, so the same step now succeeds.
    faulty.files->failWrite = {};
    tap(part->addButton());
    nameIt(QStringLiteral("Sut"), /*withButton=*/true);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_TRUE(everyIdIsItsKey());
    ASSERT_EQ(chosen.size(), 1u);

    const std::int64_t id = stored()[0].id;
    // From here every write to the box is refused, so both the rename and the delete below fail.
    faulty.files->failWrite = [](const std::filesystem::path& file, auto) {
        return test::FaultyBoxFiles::ofBox(file, "local_categories");
    };
    // Waits for the rebuilt strip before long-pressing, since buttons()[0] must be the new
    // catalogue's button.
    ASSERT_TRUE(waitUntil([&] { return part->buttons().size() == 1; }));
    ASSERT_TRUE(longPress(part->buttons()[0]->tap(), [&] { return part->editedId() == id; }));
    ASSERT_TRUE(waitUntil([&] { return part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->renameButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
    QTest::keyClicks(overlayOf<CustomCategoryNameDialog>()->field(), QStringLiteral("Non"));
    QTest::keyClick(overlayOf<CustomCategoryNameDialog>()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return messageShown().has_value(); }));
    EXPECT_TRUE(messageShown()->contains(QStringLiteral("Katalog saqlanmadi: ") + cause));
    // The refused rename leaves the stored record under its old name.
    EXPECT_EQ(stored()[0].name, "Sut");
    dismiss();

    // After the message closes, the button is still in edit mode, so delete can be tried without
    // another long press.
    ASSERT_TRUE(waitUntil([&] { return part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->deleteButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<ConfirmationDialog>() != nullptr; }));
    tap(overlayOf<ConfirmationDialog>()->confirmButton()->tap());
    ASSERT_TRUE(waitUntil([] { return messageShown().has_value(); }));
    EXPECT_TRUE(messageShown()->contains(QStringLiteral("Katalog o'chirilmadi: ") + cause));
    // The refused delete keeps the record.
    EXPECT_EQ(stored().size(), 1u);
    dismiss();
    // Cleared before the fixture ends, so its teardown writes are not refused.
    faulty.files->failWrite = {};
}

// A catalogue an earlier program left with id -1 under key 0 is shown, renamed and deleted by
// its key.
TEST_F(LocalCataloguesTest, ACatalogueStoredWithAnIdOtherThanItsKeyCanBeRenamedAndDeleted)
{
    // The record's id (-1) differs from its key (0). editedId() below still reports 0, the key.
    NuskBoxes::getCustomCategories().put(store::Key(0), CustomCategoryModel(-1, "Sut", {}));
    strip();
    ASSERT_EQ(part->buttons().size(), 1u);
    ASSERT_TRUE(longPress(part->buttons()[0]->tap(), [&] { return part->editedId() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->renameButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }));
    QTest::keyClicks(overlayOf<CustomCategoryNameDialog>()->field(), QStringLiteral("Non"));
    QTest::keyClick(overlayOf<CustomCategoryNameDialog>()->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return !stored().empty() && stored()[0].name == "Non"; }, 3000));
    // After the rename the record carries its key as its id.
    EXPECT_TRUE(everyIdIsItsKey());

    ASSERT_TRUE(waitUntil([&] { return part->buttons()[0]->isEditMode(); }));
    tap(part->buttons()[0]->deleteButton());
    ASSERT_TRUE(waitUntil([] { return overlayOf<ConfirmationDialog>() != nullptr; }));
    tap(overlayOf<ConfirmationDialog>()->confirmButton()->tap());
    ASSERT_TRUE(waitUntil([] { return stored().empty(); }, 3000));
}

// The strip keeps its buttons in their places: the catalogue a cashier holds down, renames or
// leaves for another stays the same object for a screen reader, as does "Yangi katalog" through
// a change of language, and each still does what a tap does.
TEST_F(LocalCataloguesTest, TheButtonsStayTheSameObjectsThroughEditModeARenameAndALanguageChange)
{
    LanguageProvider language(LanguageProvider::uzbek);
    auto box = NuskBoxes::getCustomCategories();
    box.put(store::Key(0), CustomCategoryModel(0, "Sut", {1}));
    box.put(store::Key(1), CustomCategoryModel(1, "Non", {2}));
    strip();
    ASSERT_EQ(part->buttons().size(), 2u);
    // Takes each button together with a label used in failure messages. expectStillHeld later
    // checks each one at a named step.
    const test::HeldElement first = test::holdElement(part->buttons()[0]->tap(), "Sut's button");
    const test::HeldElement second = test::holdElement(part->buttons()[1]->tap(), "Non's button");
    const test::HeldElement add = test::holdElement(part->addButton(), "Yangi katalog");

    ASSERT_TRUE(longPress(first.object, [&] { return part->editedId() == 0; }));
    stage.settle();
    test::expectStillHeld(first, "in edit mode");
    EXPECT_TRUE(part->buttons()[0]->isEditMode());
    test::pressThroughTheLayer(part->buttons()[0]->renameButton());
    // The lambda returns the dialog or nullptr, and ASSERT_NE stops the test afterwards. An ASSERT
    // inside a lambda that returns a value would not compile under gtest.
    auto* dialog = [] {
        CustomCategoryNameDialog* shown = nullptr;
        waitUntil([&] { return (shown = overlayOf<CustomCategoryNameDialog>()) != nullptr; });
        return shown;
    }();
    ASSERT_NE(dialog, nullptr);
    // Selects the whole field so "Qatiq" replaces the old name instead of being added to it.
    dialog->field()->selectAll();
    QTest::keyClicks(dialog->field(), QStringLiteral("Qatiq"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return part->buttons()[0]->text() == QStringLiteral("Qatiq"); }));
    test::expectStillHeld(first, "renamed");
    EXPECT_EQ(box.get(store::Key(0))->name, "Qatiq");

    // Pressing the other button leaves edit mode and opens "Non". Both are awaited together,
    // because chosen grows before editedId() may have returned to -1.
    test::pressThroughTheLayer(second.object);
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty() && part->editedId() == -1; }));
    stage.settle();
    EXPECT_EQ(chosen.back().name, "Non");
    test::expectStillHeld(first, "out of edit mode");
    test::expectStillHeld(second, "chosen");
    EXPECT_FALSE(part->buttons()[0]->isEditMode());

    // After settling, the add button's accessible name must be the Russian text, while both it and
    // the first button are checked to be the same held objects as before.
    language.changeLanguage(LanguageProvider::russian);
    stage.settle();
    test::expectStillHeld(add, "in Russian");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(add.object)->text(QAccessible::Name),
        QStringLiteral("Новый каталог"));
    test::expectStillHeld(first, "in Russian");
    test::pressThroughTheLayer(first.object);
    ASSERT_TRUE(waitUntil([&] { return chosen.back().name == "Qatiq"; }));
}

// In edit mode the pencil and the bin are buttons named, in the screen's language, by what
// they do to which catalogue, following a change of language; a press does what a tap does.
TEST_F(LocalCataloguesTest, TheEditIconsAreNamedInTheScreensLanguage)
{
    LanguageProvider language(LanguageProvider::uzbek);
    NuskBoxes::getCustomCategories().put(store::Key(0), CustomCategoryModel(0, "Sut", {1}));
    strip();
    ASSERT_EQ(part->buttons().size(), 1u);
    ASSERT_TRUE(longPress(part->buttons()[0]->tap(), [&] { return part->editedId() == 0; }));
    // Gives the accessibility interface of a widget, through which roles, names and the press
    // action are read.
    const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    // Runs uzbek, then russian. Each change rebuilds the edit icons' names, so the test waits for
    // the one button to be back in edit mode before reading them.
    for (int index : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        const bool uz = index == LanguageProvider::uzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        language.changeLanguage(index);
        stage.settle();
        ASSERT_TRUE(waitUntil(
            [&] { return part->buttons().size() == 1 && part->buttons()[0]->isEditMode(); }));
        CustomCategoryButton* button = part->buttons()[0];
        QAccessibleInterface* rename = of(button->renameButton());
        QAccessibleInterface* remove = of(button->deleteButton());
        EXPECT_EQ(rename->role(), QAccessible::PushButton);
        EXPECT_EQ(remove->role(), QAccessible::PushButton);
        EXPECT_EQ(rename->text(QAccessible::Name),
            uz ? QStringLiteral("Nomini o'zgartirish: Sut") : QStringLiteral("Переименовать: Sut"));
        EXPECT_EQ(remove->text(QAccessible::Name),
            uz ? QStringLiteral("O'chirish: Sut") : QStringLiteral("Удалить: Sut"));
        test::saveToGallery(stage.window().grab().toImage(),
            QStringLiteral("sell_local_catalogue_edit_mode_%1").arg(uz ? "uz" : "ru"));
    }
    // Presses the pencil through its accessibility action instead of a mouse click. The name
    // dialog must still open with the current name.
    of(part->buttons()[0]->renameButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitUntil([] { return overlayOf<CustomCategoryNameDialog>() != nullptr; }))
        << "the pencil's press opens the name dialog";
    EXPECT_EQ(overlayOf<CustomCategoryNameDialog>()->field()->text(), QStringLiteral("Sut"));
}

TEST(CustomCategoryButtonMotion, EditModeRocksEachWayEasedOnTheProgramClockAndRestsOtherwise)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    // From -0.1 to +0.1 radians in 200 ms and back in 200 ms, each way eased in and out along
    // a sine; the frames come every 16 ms, so the times below fall on frames.
    const auto expected = [](int ms) {
        const auto eased = [](double p) { return (1 - std::cos(std::numbers::pi * p)) / 2; };
        // The motion repeats every 400 ms. For example, 656 ms gives t = 256, which is the way
        // back at p = 0.28. eased(0.28) = (1 − cos 0.88)/2 ≈ 0.181, so the angle is 0.1 − 0.036 ≈
        // 0.064.
        const int t = ms % 400;
        // At 48 ms, p = 0.24 and eased ≈ 0.136, giving −0.1 + 0.027 ≈ −0.073. At 192 and 208 ms,
        // either side of the turn, both give ≈ 0.0992.
        return t < 200 ? -0.1 + 0.2 * eased(t / 200.0) : 0.1 - 0.2 * eased((t - 200) / 200.0);
    };
    CustomCategoryButton rocking({.onTap = [] {}, .text = QStringLiteral("Sut"), .editMode = true});
    CustomCategoryButton resting({.onTap = [] {}, .text = QStringLiteral("Non")});
    int at = 0;
    // Every time listed is a multiple of 16 (48 = 3×16 up to 656 = 41×16). At 400 ms the cycle
    // starts over at −0.1.
    for (int ms : {0, 48, 96, 192, 208, 304, 400, 656}) {
        // Advances by the difference from the last time, so the clock stands exactly at ms when
        // the angle is read.
        clock.advance(std::chrono::milliseconds(ms - at));
        at = ms;
        EXPECT_NEAR(rocking.angle(), expected(ms), 1e-9) << ms << " ms";
        // The button made without edit mode stays at 0 at every time read.
        EXPECT_EQ(resting.angle(), 0.0);
    }
}

TEST_F(LocalCataloguesTest, PickerTogglesStartFromTheStoredRecordAndSubmitReturnsIt)
{
    auto box = NuskBoxes::getCustomCategories();
    box.put(store::Key(0), CustomCategoryModel(0, "Sut", {2, 5}));
    // The screen's copy is stale: it lacks product 5, which was stored since.
    auto* page = new AddProductToCustomCategoryPage(CustomCategoryModel(0, "Sut", {2}));
    Awaited pushed;
    pushed.start(AppNavigation::push(page));
    stage.settle();
    // The page's state takes the stored {2, 5} over the stale {2} it was given.
    EXPECT_EQ(page->bloc().state().targetCategory.productIds, (std::vector<std::int64_t> {2, 5}));
    EXPECT_EQ(page->selectedGrid()->gridModel()->rowCount(), 2);

    // Categories, then one without subcategories: every product, the catalogue's marked.
    GridViewWidget* grid = page->catalogueGrid();
    ASSERT_EQ(grid->gridModel()->rowCount(), 2);
    // Row 1 of the category grid is "Non", the category without subcategories. Opening it lists
    // all six products at once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return page->bloc().state().status == SellStateStatus::product; }));
    ASSERT_EQ(grid->gridModel()->rowCount(), 6);
    EXPECT_EQ(page->path()->itemTexts(), QStringList {QStringLiteral("Non")});
    // Row 1 is product 2, which the catalogue holds, so it shows as selected.
    EXPECT_TRUE(grid->gridModel()
                    ->data(grid->gridModel()->index(1), CatalogueGridModel::selectedRole)
                    .toBool());

    // Out and back in moves the id to the end; an out-of-stock product can be put in.
    const auto click = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row).center());
    };
    // Taking product 2 out stores {5} at once, without any submit.
    click(1);
    ASSERT_TRUE(waitUntil(
        [&] { return box.get(store::Key(0))->productIds == std::vector<std::int64_t> {5}; }));
    // Putting 2 back appends it after 5. Row 5, product 6 with 0 where the others have 10, is then
    // appended too, giving {5, 2, 6}.
    click(1);
    click(5);
    ASSERT_TRUE(waitUntil([&] {
        return box.get(store::Key(0))->productIds == std::vector<std::int64_t> {5, 2, 6};
    }));
    EXPECT_EQ(page->selectedGrid()->gridModel()->rowCount(), 3);

    // "Barchasi" shows the categories again; the path keeps its items.
    tap(page->path()->homeButton());
    ASSERT_TRUE(
        waitUntil([&] { return page->bloc().state().status == SellStateStatus::category; }));
    EXPECT_EQ(page->path()->itemTexts(), QStringList {QStringLiteral("Non")});
    ASSERT_EQ(page->path()->items().size(), 1u);
    EXPECT_TRUE(page->path()->items()[0]->isVisible());
    test::saveToGallery(
        stage.window().grab().toImage(), QStringLiteral("sell_local_catalogue_picker"));

    // Return submits, and the pushed route finishes with the stored record as its result.
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return pushed.done(); }));
    const auto result = resultAs<CustomCategoryModel>(pushed.result());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->productIds, (std::vector<std::int64_t> {5, 2, 6}));
}

TEST_F(LocalCataloguesTest, APickerOfADeletedCatalogueStoresNothingAndEscapeClosesWithoutResult)
{
    auto box = NuskBoxes::getCustomCategories();
    box.put(store::Key(3), CustomCategoryModel(3, "Eski", {1}));
    auto* page = new AddProductToCustomCategoryPage(*box.get(store::Key(3)));
    Awaited pushed;
    pushed.start(AppNavigation::push(page));
    stage.settle();
    // The record is deleted while the picker is open. The toggle that follows must not write it
    // back under key 3.
    box.deleteKey(store::Key(3));
    page->bloc().add(
        CustomCategoryProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(2))});
    stage.settle();
    EXPECT_FALSE(box.containsKey(store::Key(3))) << "no record is written back";
    // Escape finishes the route with no result.
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pushed.done(); }));
    EXPECT_FALSE(pushed.result().has_value());
}

TEST_F(LocalCataloguesTest, AProductFoundBySearchIsToggled)
{
    auto box = NuskBoxes::getCustomCategories();
    box.put(store::Key(0), CustomCategoryModel(0, "Sut", {4}));
    auto* page = new AddProductToCustomCategoryPage(*box.get(store::Key(0)));
    Awaited pushed;
    pushed.start(AppNavigation::push(page));
    stage.settle();
    tap(page->searchButton(SearchTypeEnum::byBarcode));
    ASSERT_TRUE(waitUntil([] { return overlayOf<ProductSearchDialog>() != nullptr; }));
    auto* search = overlayOf<ProductSearchDialog>();
    // "464" is product 4's barcode. Product 4 is already in the catalogue, so the toggle takes it
    // out and leaves the id list empty.
    QTest::keyClicks(search->field(), QStringLiteral("464"));
    QTest::keyClick(search->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return box.get(store::Key(0))->productIds.empty(); }, 3000))
        << "a found product already in the catalogue is taken out";
}

} // namespace
} // namespace zorv
