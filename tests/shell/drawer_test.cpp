// The drawer: where it opens, what its header and footer show from the preferences, how
// it closes and what its entries report; and the feedback dialog it leads to.
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"
#include "features/common/presentation/widgets/drawer/drawer_top.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/texts/app_copyable_text.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/app_localizations.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "navigator_stage.h"
#include "prefs_stage.h"
#include "shell/languages.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>

namespace zorv {
namespace {

using test::Awaited;
using test::NavigatorStage;

using test::kRu;
using test::kUz;

// Builds the three entries in the order settings, checks, about, so tile index 0 is settings and
// index 2 is about. All three share one callback that appends the tapped kind to the given vector,
// which must outlive the drawer.
std::vector<DrawerItem> items(std::vector<DrawerItemEnum>* tapped)
{
    auto report = [tapped](DrawerItemEnum kind) { tapped->push_back(kind); };
    return {{DrawerItemEnum::settings, report, QStringLiteral("Sozlamalar"),
                QStringLiteral(":/assets/icons/setting.svg")},
        {DrawerItemEnum::checks, report, QStringLiteral("Cheklar"),
            QStringLiteral(":/assets/icons/receipt.svg")},
        {DrawerItemEnum::about, report, QStringLiteral("Dastur haqida"),
            QStringLiteral(":/assets/icons/info_circle.svg")}};
}

// Collects the text of every AppWhiteText anywhere under the widget, since findChildren searches
// recursively. This lets the header's labels and values be checked without knowing its layout.
QStringList whiteTexts(const QWidget* widget)
{
    QStringList texts;
    for (const auto* text : widget->findChildren<AppWhiteText*>()) {
        texts << text->text();
    }
    return texts;
}

// Prefs and the navigator stage are built before each test in declaration order. tapped receives
// the kinds reported by entries made with items().
class DrawerTest : public ::testing::Test {
protected:
    // Clears the language after each test, so a test that sets none does not inherit the previous
    // test's localizations.
    void TearDown() override { setCurrentLocalizations(nullptr); }
    test::PrefsStage prefs;
    NavigatorStage stage;
    std::vector<DrawerItemEnum> tapped;
};

TEST_F(DrawerTest, BeforeAnySignInTheHeaderShowsTheDefaultsAndTheFooterV1)
{
    setCurrentLocalizations(&kUz);
    AppDrawer drawer(items(&tapped));
    // With no preference written by this test, each header field falls back to "not initialized"
    // followed by its preference key, and the footer shows version V1.
    EXPECT_EQ(drawer.top()->cashierName(), QStringLiteral("not initialized current_cashier_name"));
    EXPECT_EQ(
        drawer.top()->organizationName(), QStringLiteral("not initialized organizationLegalName"));
    EXPECT_EQ(drawer.top()->cashBoxName(), QStringLiteral("not initialized cashBoxName"));
    // The defaults must also be among the rendered texts, not only returned by the accessors.
    const QStringList shown = whiteTexts(drawer.top());
    EXPECT_TRUE(shown.contains(QStringLiteral("not initialized current_cashier_name")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ma'lumotlar")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Korxona:")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Kassa:")));
    EXPECT_EQ(drawer.footer()->text(), QStringLiteral("Dastur versiyasi: V1"));
    EXPECT_EQ(drawer.top()->idText()->text()->text(), QStringLiteral("ID: 000001"));
}

TEST_F(DrawerTest, InRussianItShowsTheStoredValuesAsStoredAndTheStoredVersion)
{
    setCurrentLocalizations(&kRu);
    // The stored strings must appear exactly as stored, quotes included, and appVersion 7 must
    // render as V7 in the Russian footer.
    Pref::setString(PrefKeys::current_cashier_name, "Dilnoza Karimova");
    Pref::setString(PrefKeys::organizationLegalName, "OOO \"Zorv Savdo\"");
    Pref::setString(PrefKeys::cashBoxName, "Kassa 2");
    Pref::setInt(PrefKeys::appVersion, 7);
    AppDrawer drawer(items(&tapped));
    const QStringList shown = whiteTexts(drawer.top());
    for (const char* expected : {"Dilnoza Karimova", "OOO \"Zorv Savdo\"", "Kassa 2", "Информация",
             "Предприятие:", "Кассовый ящик:"}) {
        // Streaming the expected string names the missing text when a check fails.
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(drawer.footer()->text(), QStringLiteral("Версия программы: V7"));
}

TEST_F(DrawerTest, OpensFromTheRightAt28PercentOfTheWindowAndClosesByItsButton)
{
    // Created with new because opening hands the drawer to the navigation, which deletes it on
    // close; the QPointer becomes null at that moment.
    auto* drawer = new AppDrawer(items(&tapped));
    QPointer<QWidget> alive = drawer;
    Awaited opened;
    opened.start(AppNavigation::openEndDrawer(drawer));
    const int width = stage.screen().width;
    // For a 1280-wide screen this is lround(358.4) = 358 pixels.
    const int expected = static_cast<int>(std::lround(width * 0.28));
    // Checked before settle, while the slide-in is still under way.
    EXPECT_GT(drawer->x(), width - expected) << "it starts beyond the right edge and slides in";
    stage.settle();
    EXPECT_EQ(drawer->width(), expected);
    // geometry().right() is x + width - 1, so a value of width - 1 means the drawer sits flush
    // against the right edge.
    EXPECT_EQ(drawer->geometry().right(), width - 1);
    EXPECT_EQ(drawer->y(), 0);
    EXPECT_EQ(drawer->height(), stage.screen().height);

    AppTap* close = drawer->top()->closeButton();
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    stage.settle();
    EXPECT_TRUE(opened.done());
    // Closing by the header's button completes the await with no result.
    EXPECT_FALSE(opened.result().has_value());
    EXPECT_TRUE(alive.isNull());
}

TEST_F(DrawerTest, ClosesByNavigationPopAndEntriesReportTheirKindInOrder)
{
    auto* drawer = new AppDrawer(items(&tapped));
    Awaited opened;
    opened.start(AppNavigation::openEndDrawer(drawer));
    stage.settle();
    ASSERT_EQ(drawer->tiles().size(), 3u);
    EXPECT_LT(drawer->tiles()[0]->y(), drawer->tiles()[1]->y());
    // Taps entry 2 and then entry 0, so the expected order about, settings shows that reports
    // follow the taps, not the list order. Each click lands 5 pixels from the tile's right edge at
    // mid-height.
    for (auto* tile : {drawer->tiles()[2], drawer->tiles()[0]}) {
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 5, tile->height() / 2));
    }
    EXPECT_EQ(tapped, (std::vector {DrawerItemEnum::about, DrawerItemEnum::settings}));
    EXPECT_FALSE(opened.done()) << "an entry leaves closing to its own action";

    // pop returns true with the drawer on top, and the await is done only after the navigation
    // settles.
    EXPECT_TRUE(AppNavigation::pop());
    stage.settle();
    EXPECT_TRUE(opened.done());
}

TEST_F(DrawerTest, TheHeadersIdCopiesItself)
{
    auto* drawer = new AppDrawer(items(&tapped));
    Awaited opened;
    opened.start(AppNavigation::openEndDrawer(drawer));
    stage.settle();
    AppCopyableText* id = drawer->top()->idText();
    // A click near the top-left corner of the ID copies its whole text, not just the clicked part.
    QTest::mouseClick(id, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ID: 000001"));
    // The confirmation goes to the snack bar host of the stage's window, where the drawer is
    // shown.
    EXPECT_EQ(
        SnackBarHost::of(&stage.window()).currentText(), QStringLiteral("Copied to clipboard"));
}

TEST_F(DrawerTest, FeedbackDialogClosesOnSendWithOrWithoutTextAndLeavesTheTextToItsOwner)
{
    // Runs once with nothing typed and once with text. keyClicks with an empty string types
    // nothing, so the first round sends an empty message.
    for (const QString& typed : {QString(), QStringLiteral("Printer ishlamayapti")}) {
        setCurrentLocalizations(&kRu);
        // The document belongs to the test and is only lent to the dialog, so its text can still
        // be read after the dialog has closed.
        QTextDocument controller;
        auto* dialog = new FeedBackDialogWidget(&controller);
        // The placeholder and the button label come from the Russian localizations set just above,
        // before the dialog is made.
        EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("Текст сообщения..."));
        EXPECT_EQ(dialog->sendButton()->params().label, QStringLiteral("Отправить"));
        Awaited shown;
        shown.start(AppNavigation::showPlainDialog(dialog));
        stage.settle();
        // Focus is set first so the key clicks go into the field.
        dialog->field()->setFocus();
        QTest::keyClicks(dialog->field(), typed);
        QTest::mouseClick(dialog->sendButton()->tap(), Qt::LeftButton, {}, QPoint(10, 10));
        stage.settle();
        EXPECT_TRUE(shown.done());
        // Sending closes the dialog without a value; the typed text is read from the controller
        // instead.
        EXPECT_FALSE(shown.result().has_value());
        EXPECT_EQ(controller.toPlainText(), typed) << "the caller's document outlives the dialog";
    }
}

TEST_F(DrawerTest, FeedbackFieldGrowsWithItsLinesUpToNine)
{
    QTextDocument controller;
    // The dialog is never shown, because sizeHint follows the controller's content directly.
    FeedBackDialogWidget dialog(&controller);
    const int empty = dialog.field()->sizeHint().height();
    controller.setPlainText(QStringLiteral("1\n2\n3"));
    const int three = dialog.field()->sizeHint().height();
    EXPECT_GT(three, empty);
    controller.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
    const int twelve = dialog.field()->sizeHint().height();
    // Going back from twelve lines to nine gives the same height as twelve, so the field stops
    // growing at nine lines.
    controller.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
    EXPECT_EQ(twelve, dialog.field()->sizeHint().height());
    // The cap scales with screen height: at a height of 1024 it is 220 pixels, and at 1080 it is
    // lround(232.03) = 232.
    EXPECT_LE(twelve, std::lround(220.0 * stage.screen().height / 1024));
}

// A header row's label keeps its natural width beside any value: it never breaks, least of
// all inside a word ("Korxona" was broken as "Korxo-na" beside a long organization name).
TEST(DrawerHeader, LabelsStayWholeBesideLongValuesInBothLanguagesAndScreens)
{
    // A plain TEST rather than the fixture, so it builds its own prefs and tapped and resets the
    // language itself at the end.
    test::PrefsStage prefs;
    std::vector<DrawerItemEnum> tapped;
    // Only the cash box name is stored. The organization keeps its long "not initialized" default,
    // so both values are long.
    Pref::setString(PrefKeys::cashBoxName, "Markaziy filialning birinchi qavatidagi kassa");
    // Two screen sizes times two languages give four drawers, each on a fresh stage of that
    // screen's size.
    for (const test::ScreenSize screen : test::kScreens) {
        for (const AppLocalizations* language : {static_cast<const AppLocalizations*>(&kUz),
                 static_cast<const AppLocalizations*>(&kRu)}) {
            setCurrentLocalizations(language);
            NavigatorStage shown(screen);
            auto* drawer = new AppDrawer(items(&tapped));
            Awaited opened;
            opened.start(AppNavigation::openEndDrawer(drawer));
            shown.settle();
            const bool uz = language == &kUz;
            // Each case saves a picture named by language and screen, such as
            // drawer_long_names_uz_1280x1024.
            test::saveToGallery(shown.window().grab().toImage(),
                QStringLiteral("drawer_long_names_%1_%2").arg(uz ? "uz" : "ru", screen.name()));
            const QStringList labels = uz
                ? QStringList {QStringLiteral("Korxona:"), QStringLiteral("Kassa:")}
                : QStringList {QStringLiteral("Предприятие:"), QStringLiteral("Кассовый ящик:")};
            for (const QString& label : labels) {
                AppWhiteText* text = nullptr;
                // There is no break, so if several texts match, the last one found is checked.
                for (auto* t : drawer->top()->findChildren<AppWhiteText*>()) {
                    if (t->text() == label)
                        text = t;
                }
                ASSERT_NE(text, nullptr) << label.toStdString();
                // A label at least as wide as its size hint, and on one line at its actual width,
                // has not been squeezed by the value beside it.
                EXPECT_GE(text->width(), text->sizeHint().width()) << label.toStdString();
                EXPECT_EQ(text->lineCountAt(text->width()), 1) << label.toStdString();
            }
            for (const char* value : {"not initialized organizationLegalName",
                     "Markaziy filialning birinchi qavatidagi kassa"}) {
                AppWhiteText* text = nullptr;
                for (auto* t : drawer->top()->findChildren<AppWhiteText*>()) {
                    if (t->text() == QString::fromUtf8(value))
                        text = t;
                }
                ASSERT_NE(text, nullptr) << value;
                // The value's right edge must stay at least 24 pixels inside the header's width.
                EXPECT_LE(text->geometry().right(), drawer->top()->width() - 24) << value;
            }
        }
    }
    setCurrentLocalizations(nullptr);
}

// The list of entries bounces at its ends, as the drawer's list scrolls: pulled past an end
// by a drag or the wheel it follows a little and springs back when let go.
TEST_F(DrawerTest, TheListBouncesAtItsEndsUnderADragAndTheWheel)
{
    auto* drawer = new AppDrawer(items(&tapped));
    Awaited opened;
    opened.start(AppNavigation::openEndDrawer(drawer));
    stage.settle();
    // The first QScrollArea found under the drawer is taken as the list of entries.
    auto* scroll = drawer->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    // rest is the viewport's y before any pull. shift() is the offset from there, positive when
    // the list is pulled down.
    const int rest = viewport->y();
    const auto shift = [&] { return viewport->y() - rest; };

    // A drag down on the list pulls it down past its top; released, it springs back.
    QWidget* tile = drawer->tiles()[0];
    // The first tile's centre is mapped into viewport coordinates, so this first drag is delivered
    // to the viewport itself.
    const QPoint start = tile->mapTo(viewport, QPoint(tile->width() / 2, tile->height() / 2));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Fifteen moves of 10 pixels, ending 150 below the start. The event queue is drained after
    // each move so the list can follow.
    for (int dy = 10; dy <= 150; dy += 10) {
        QTest::mouseMove(viewport, start + QPoint(0, dy));
        test::drainEvents();
    }
    EXPECT_TRUE(test::waitUntil([&] { return shift() > 0; }, 5000)) << "it follows the pull";
    // A shift below the 150 pixels dragged shows the list follows with resistance rather than one
    // to one.
    EXPECT_LT(shift(), 150) << "with resistance";
    test::saveToGallery(stage.window().grab().toImage(), QStringLiteral("drawer_pulled"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 150));
    EXPECT_TRUE(test::waitUntil([&] { return shift() == 0; }, 10000)) << "and springs back";
    EXPECT_TRUE(tapped.empty()) << "a drag taps no entry";

    // The same drag begun on an entry, as a finger on the list does: the entry takes the
    // press and the drag after it, lets it go without a tap, and the list bounces.
    const QPoint onTile(tile->width() / 2, tile->height() / 2);
    // This time the press goes to the tile, which receives the whole drag.
    QTest::mousePress(tile, Qt::LeftButton, {}, onTile);
    int furthestPull = 0;
    for (int dy = 10; dy <= 150; dy += 10) {
        QTest::mouseMove(tile, onTile + QPoint(0, dy));
        test::drainEvents();
        // The largest shift is kept because the list may already be springing back by the last
        // move.
        furthestPull = std::max(furthestPull, shift());
    }
    EXPECT_GT(furthestPull, 0) << "it follows a drag begun on an entry";
    QTest::mouseRelease(tile, Qt::LeftButton, {}, onTile + QPoint(0, 150));
    EXPECT_TRUE(test::waitUntil([&] { return shift() == 0; }, 10000));
    EXPECT_TRUE(tapped.empty()) << "the entry dragged from is not tapped";
    // A scale of 1.0 shows the tile's press shrink was undone on release.
    EXPECT_EQ(drawer->tiles()[0]->scale(), 1.0) << "nor left pressed";

    // The wheel past either end does the same.
    for (const int towards : {+1, -1}) {
        const QPoint at(viewport->width() / 2, viewport->height() / 2);
        // An angle delta of 120 is one standard wheel notch, with no pixel delta and no scroll
        // phase. A delta of +120 must move the viewport down and -120 must move it up.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, towards * 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        int furthest = 0;
        // The predicate remembers the largest displacement seen. It succeeds only once the list
        // has moved and come back to rest, within 10 seconds.
        EXPECT_TRUE(test::waitUntil(
            [&] {
                if (std::abs(shift()) > std::abs(furthest))
                    furthest = shift();
                return std::abs(furthest) > 0 && shift() == 0;
            },
            10000))
            << towards;
        EXPECT_EQ(furthest > 0, towards > 0) << "it moves the way the wheel pulls";
    }

    // A tap on an entry still reports it, at once.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 5, tile->height() / 2));
    EXPECT_EQ(tapped, std::vector {DrawerItemEnum::settings});
}

} // namespace
} // namespace zorv
