/*
 * Exercises the shared form controls: the ChooseBox drop-down, MandatoryTitledFrame,
 * AppCheckListTile, AppRadio and AppRadioTile. Each ChooseBox case builds a 600×500 window whose
 * top-aligned column receives the box; tapping the box frame opens its field's list, tapping a row
 * reports the value and closes the list, and hiding or deleting the box takes the list away with
 * it. SizeConfig::init(1280, 1024) runs before the widgets are built, because sizes such as
 * getV(6) are read from it. Animated values, such as the arrow's turn and the radio ring width,
 * are polled in real time through waitUntil, since they run on toolkit animations and not on a
 * hand-driven clock.
 */
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/choose_box.h"
#include "features/common/presentation/widgets/mandatory_titled_frame.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include "shell_test_support.h"
#include "utils/format/size_config.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace zorv {
namespace {

class ChooseBoxTest : public ::testing::Test {
protected:
    // Each case starts with a new window whose column keeps its boxes at the top.
    void SetUp() override
    {
        SizeConfig::init(1280, 1024);
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 500);
        column_ = new QVBoxLayout(window_.get());
        column_->setAlignment(Qt::AlignTop);
    }

    ChooseBox<int>* makeBox(const QString& shown)
    {
        // A mandatory box with three int choices; each choice it reports is appended to chosen_.
        auto* box = new ChooseBox<int>({.label = QStringLiteral("To'lov turi"),
            .shownText = shown,
            .choices = {{"Naqt", 1}, {"Karta", 2}, {"Click", 3}},
            .onChanged = [this](const int& v) { chosen_ << v; },
            .mandatory = true});
        column_->addWidget(box);
        window_->show();
        // Waits until the window is exposed, so that positions mapped to the window are final.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QCoreApplication::processEvents(); // a box added to a shown page shows on the next turn
        return box;
    }

    static void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Reads the checked state of each row in order; each row is taken to be an AppTap whose child
    // is an AppCheckListTile.
    static QList<bool> marks(AttachedOverlayBase* field)
    {
        QList<bool> checked;
        for (AppTap* row : field->rows())
            checked << static_cast<AppCheckListTile*>(row->child())->isChecked();
        return checked;
    }

    std::unique_ptr<QWidget> window_;
    QVBoxLayout* column_ = nullptr;
    QList<int> chosen_;
};

TEST_F(ChooseBoxTest, OpensItsListBelowTheBoxPicksByMouseAndCloses)
{
    ChooseBox<int>* box = makeBox(QStringLiteral("tanlang"));
    AttachedOverlayBase* field = box->field();
    EXPECT_FALSE(field->isOpen());
    // A closed box frame is 52 px high.
    EXPECT_EQ(field->frame()->height(), 52);

    tap(field->frame());
    ASSERT_TRUE(field->isOpen());
    QWidget* list = field->list();
    EXPECT_EQ(list->parentWidget(), window_.get()) << "on the window, over the page";
    const QPoint frameBottomLeft
        = field->frame()->mapTo(window_.get(), QPoint(0, field->frame()->height()));
    // The list's top-left corner is the frame's bottom-left corner, mapped to window coordinates.
    EXPECT_EQ(list->pos(), frameBottomLeft);
    EXPECT_EQ(list->width(), field->frame()->width());
    ASSERT_EQ(field->rows().size(), 3);
    EXPECT_EQ(marks(field), (QList<bool> {false, false, false})) << "a hint marks no row";
    // An open list turns the arrow by half a turn; the turn is animated, so it is polled.
    EXPECT_TRUE(test::waitUntil([&] { return field->arrowTurns() == 0.5; }));

    // Row 1 is the second choice, whose value is 2.
    tap(field->rows()[1]);
    EXPECT_EQ(chosen_, QList<int> {2});
    EXPECT_FALSE(field->isOpen());
    EXPECT_TRUE(test::waitUntil([&] { return field->arrowTurns() == 0.0; }));
    QCoreApplication::processEvents();
}

TEST_F(ChooseBoxTest, SecondTapOnTheBoxClosesTheListWithoutAChoice)
{
    AttachedOverlayBase* field = makeBox(QStringLiteral("tanlang"))->field();
    tap(field->frame());
    ASSERT_TRUE(field->isOpen());
    tap(field->frame());
    EXPECT_FALSE(field->isOpen());
    EXPECT_TRUE(chosen_.isEmpty());
}

// A row is ticked only when the value it stands for is absent; the choice the box shows is
// not marked in the list.
TEST_F(ChooseBoxTest, ListTicksOnlyTheRowWhoseValueIsAbsent)
{
    // The shown text matches the second choice's label, yet no row is ticked.
    AttachedOverlayBase* plain = makeBox(QStringLiteral("Karta"))->field();
    tap(plain->frame());
    EXPECT_EQ(marks(plain), (QList<bool> {false, false, false})) << "the shown choice unticked";
    tap(plain->frame());

    // A box of optional values whose first choice is std::nullopt.
    auto* optional = new ChooseBox<std::optional<int>>({.label = QStringLiteral("To'lov turi"),
        .shownText = QStringLiteral("Karta"),
        .choices = {{"Hammasi", std::nullopt}, {"Naqt", 1}, {"Karta", 2}},
        .onChanged = [this](const std::optional<int>& v) { chosen_ << v.value_or(0); }});
    column_->addWidget(optional);
    QCoreApplication::processEvents();
    tap(optional->field()->frame());
    // Only the nullopt row is ticked.
    EXPECT_EQ(marks(optional->field()), (QList<bool> {true, false, false}));
    tap(optional->field()->rows()[0]);
    // value_or(0) records the nullopt choice as 0.
    EXPECT_EQ(chosen_, QList<int> {0});
}

TEST_F(ChooseBoxTest, RemovingOrHidingTheFieldClosesItsList)
{
    // Runs the same check once for deletion and once for hiding.
    for (bool remove : {true, false}) {
        ChooseBox<int>* box = makeBox(QStringLiteral("tanlang"));
        tap(box->field()->frame());
        // A QPointer becomes null if the list is deleted, so both outcomes can be tested.
        QPointer<QWidget> list = box->field()->list();
        ASSERT_TRUE(list);
        if (remove)
            delete box;
        else
            box->hide();
        // Flushes deferred deletions, so that anything removed with deleteLater is gone before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!list || !list->isVisible()) << (remove ? "removed" : "hidden");
        EXPECT_TRUE(chosen_.isEmpty());
        // A hidden box is still in the column, so it is deleted here before the next round.
        if (!remove)
            delete box;
    }
}

TEST_F(ChooseBoxTest, ChangeActionMayRemoveTheBox)
{
    ChooseBox<int>* box = nullptr;
    // The change action deletes the very box that calls it, while the box is still handling the
    // row tap.
    box = new ChooseBox<int>({.label = "Kategoriya",
        .shownText = "tanlang",
        .choices = {{"transfer", 7}},
        .onChanged = [&](const int& v) {
            chosen_ << v;
            delete box;
        }});
    column_->addWidget(box);
    window_->show();
    tap(box->field()->frame());
    tap(box->field()->rows()[0]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chosen_, QList<int> {7});
    // No overlay field is left anywhere in the window after the deletion.
    EXPECT_TRUE(window_->findChildren<AttachedOverlayBase*>().isEmpty());
}

TEST(MandatoryTitledFrame, ChildReactsToTapsOnlyWithATapAction)
{
    SizeConfig::init(1280, 1024);
    int taps = 0;
    // With no tap action there is no press wrapper, and the child is parented directly to the
    // frame.
    MandatoryTitledFrame plain("Izoh", false, new QLabel("child"));
    EXPECT_EQ(plain.tap(), nullptr);
    EXPECT_EQ(plain.child()->parentWidget(), &plain);

    // With a tap action the child is wrapped in an AppTap, which runs the action on a click.
    MandatoryTitledFrame tappable("Sana", true, new QLabel("01.01.2000"), [&] { ++taps; });
    tappable.show();
    ASSERT_NE(tappable.tap(), nullptr);
    EXPECT_EQ(tappable.tap()->child(), tappable.child());
    QTest::mouseClick(tappable.tap(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    const auto* title = tappable.findChild<MandatoryText*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mark(), "*");
    // The gap between the bottom of the title and the top of the tap is getV(6) px, rounded.
    EXPECT_EQ(tappable.tap()->y() - (title->y() + title->height()), qRound(getV(6)));
}

TEST(CheckListTile, TitleIsBlackWhenCheckedAndGreyBlueWhenNot)
{
    SizeConfig::init(1280, 1024);
    // Unchecked, the title is an AppText636C79; checking it swaps in an AppBlackText, so the type
    // of the title widget changes.
    AppCheckListTile tile(false, QStringLiteral("Naqt"));
    EXPECT_NE(qobject_cast<AppText636C79*>(tile.titleText()), nullptr);
    EXPECT_EQ(static_cast<AppBaseText*>(tile.titleText())->colour(), QColor(0xFF636C79));
    EXPECT_FALSE(tile.checkBox()->isChecked());
    tile.setChecked(true);
    EXPECT_NE(qobject_cast<AppBlackText*>(tile.titleText()), nullptr);
    EXPECT_EQ(static_cast<AppBaseText*>(tile.titleText())->colour(), QColor(Qt::black));
    EXPECT_TRUE(tile.checkBox()->isChecked());
    // The box is 16×16 and lets mouse events through, so taps reach the tile's user.
    EXPECT_EQ(tile.checkBox()->size(), QSize(16, 16));
    EXPECT_TRUE(tile.checkBox()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "its user reacts to taps";
}

TEST(AppRadio, RingIsAQuarterOfItsSizeWideWhenSelectedAndAnimatesTheChange)
{
    // With a size of 20, the selected ring is 20 / 4 = 5 wide; unselected, it is 1 wide.
    AppRadio radio(true, 20);
    EXPECT_DOUBLE_EQ(radio.borderWidth(), 5);
    EXPECT_EQ(radio.borderColour(), QColor(0xFF3B81F4));
    radio.setSelected(false);
    EXPECT_DOUBLE_EQ(radio.borderWidth(), 5) << "the change takes 300 ms";
    EXPECT_TRUE(test::waitUntil([&] { return radio.borderWidth() == 1; }, 1000));
    EXPECT_EQ(radio.borderColour(), QColor(0xFFE0E3E6));
}

TEST(AppRadioTile, ColourFollowsTheSelectionUnlessGivenAndOnlyAnActionMakesItTappable)
{
    SizeConfig::init(1280, 1024);
    struct Case {
        const char* what;
        std::optional<QColor> colour;
        bool selected;
        QColor expected;
    };
    // Without a given colour the tile follows its selection; a given colour wins even when the
    // tile is selected.
    const std::vector<Case> cases {
        {"selected, no colour", std::nullopt, true, QColor(0xFFF7F7F8)},
        {"not selected, no colour", std::nullopt, false, QColor(Qt::white)},
        {"selected, white given", QColor(Qt::white), true, QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        AppRadioTile<QString> tile({.value = "uz",
            .labelRule = [](const QString& v) { return v.toUpper(); },
            .selectedRule = [&](const QString&) { return c.selected; },
            .look = {.colour = c.colour}});
        EXPECT_EQ(tile.box()->params().colour, c.expected) << c.what;
        EXPECT_EQ(tile.label(), "UZ");
        EXPECT_EQ(tile.radio()->isSelected(), c.selected);
        EXPECT_EQ(tile.tap(), nullptr) << "no change action: no press feedback";
    }

    QString current = "ru";
    QStringList changes;
    // selectedRule reads current each time the tile evaluates it, so the selection can change from
    // outside the tile.
    AppRadioTile<QString> tile({.value = "uz",
        .labelRule = [](const QString& v) { return v; },
        .selectedRule = [&](const QString& v) { return v == current; },
        .onChanged = [&](const QString& v) { changes << v; }});
    tile.show();
    ASSERT_NE(tile.tap(), nullptr);
    QTest::mouseClick(tile.tap(), Qt::LeftButton);
    // A click reports the tile's value, which the code outside then applies.
    EXPECT_EQ(changes, QStringList {"uz"});
    current = "uz";
    // refresh runs the rules again, so the new value of current selects the tile and changes its
    // colour.
    tile.refresh();
    EXPECT_TRUE(tile.radio()->isSelected());
    EXPECT_EQ(tile.box()->params().colour, QColor(0xFFF7F7F8));
}

} // namespace
} // namespace zorv
