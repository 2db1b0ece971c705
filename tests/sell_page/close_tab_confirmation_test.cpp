// The sell screen's question before it closes an order tab, in the real window: no key
// answers it with its delete button, so neither a stray Enter nor the Enter a barcode scanner
// sends after every code drops a basket and gives its stock back.
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "app/startup/startup.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "features/screens/presentation/feature_screens.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_app_bar_widget.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/tabs_part.h"
#include "l10n/app_localizations.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include "key_input.h"
#include "sell_boxes_stage.h"
#include "shell/gallery.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace zorv {
namespace {

using test::FixedDevice;

using test::waitUntil;

// Runs the whole application in a temporary home with a fixed device, signed in. Product 1 has
// stock 5 and barcode 4601, and product 2 has stock 50 and barcode 123. askForCount is off, so a
// scan adds its line without the quantity dialog.
class CloseTabConfirmation : public ::testing::Test {
protected:
    CloseTabConfirmation()
    {
        registerFeatureScreens();
        window = startApplication(StartupOptions {home.path() / "data", &device});
        test::drainEvents();
        Pref::setBool(PrefKeys::authentication_bool, true);
        Pref::setBool(PrefKeys::askForCount, false);
        Pref::setBool(PrefKeys::isNegativeSold, false);
        test::SellBoxesStage::put(
            test::SellBoxesStage::product(1, "Choy Ahmad", "4601", 1250000, 5));
        test::SellBoxesStage::put(test::SellBoxesStage::product(2, "Non", "123", 400000, 50));
        test::drainEvents();
    }
    ~CloseTabConfirmation() override
    {
        // The window is destroyed first, so its pages and their bloc are gone before the wait
        // below.
        window.reset();
        test::drainEvents();
        // The barcode buffer's clearing wait may still be suspended: let it run out.
        bool runOut = false;
        Clock::current().schedule(std::chrono::milliseconds(600), [&] { runOut = true; });
        EXPECT_TRUE(waitUntil([&] { return runOut; }, 20000));
        // Clears the language the test switched to, so it does not carry into the next test.
        setCurrentLocalizations(nullptr);
    }

    // The start-up wrapper routes 500 ms after its first frame, replacing every page: the sell
    // screen opens only after that.
    void openSellPage()
    {
        // The top route being AccessLevelPage or AuthPage shows that the wrapper's own routing has
        // happened, so it cannot replace the sell page pushed below.
        const bool routed = waitUntil(
            [] {
                if (!AppNavigation::hasNavigator() || !AppNavigation::navigator().topRoute()) {
                    return false;
                }
                const QString name = AppNavigation::navigator().topRoute()->objectName();
                return name == QLatin1String("AccessLevelPage")
                    || name == QLatin1String("AuthPage");
            },
            20000);
        (void)AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell));
        // The page counts as open once it is on top and holds focus, because the digits and keys
        // of scan go to it. If either wait times out, the test stops with the runtime_error.
        const bool opened = routed
            && waitUntil(
                [&] {
                    page = qobject_cast<SellPage*>(AppNavigation::navigator().topRoute());
                    return page && page->hasFocus();
                },
                20000);
        if (!opened) {
            throw std::runtime_error("the sell screen did not open");
        }
    }
    // Reads the state of the page's bloc. It is valid only after openSellPage has set page.
    const SellState& state() const { return page->bloc().state(); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Types the digits into the page and then presses Return on its focus target, as a scanner
    // sends a code followed by Enter.
    void scan(const QString& digits)
    {
        test::typeDigits(page, digits);
        QTest::keyClick(test::focusTarget(page), Qt::Key_Return);
    }
    // Presses the first tab's close button and waits up to 5 s for the question to be the top
    // route and to hold focus, so the keys sent next reach it. On a timeout the expectation fails,
    // and the caller may get null or an unfocused dialog.
    YesNoDialog* askToClose()
    {
        AppTap* close = page->appBar()->tabs()->closeButtons().at(0);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        YesNoDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                dialog = qobject_cast<YesNoDialog*>(AppNavigation::navigator().topRoute());
                return dialog && (focused() == dialog || dialog->isAncestorOf(focused()));
            },
            5000));
        return dialog;
    }

    test::TempDir home;
    FixedDevice device;
    std::unique_ptr<MainWindow> window;
    // A QPointer, so it reads null rather than dangling once the page is destroyed.
    QPointer<SellPage> page;
};

TEST_F(CloseTabConfirmation, EnterKeypadEnterAndAScanLeaveTheTabItsBasketAndItsStock)
{
    openSellPage();
    scan(QStringLiteral("4601"));
    // The scan adds product 1 and takes its stock from 5 to 4. The snapshots below are what every
    // key sent to the question must leave untouched.
    ASSERT_TRUE(waitUntil([&] { return !state().currentTab.basket.empty(); }));
    ASSERT_TRUE(waitUntil([] { return test::SellBoxesStage::stockOf(1) == 4; }));
    const std::vector<TabModel> tabsBefore = state().tabs;
    const TabModel currentBefore = state().currentTab;

    for (int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        const bool uz = language == LanguageProvider::uzbek;
        // The question is opened once per language, and its screenshot and its delete label are
        // checked in that language.
        LanguageProvider::instance()->changeLanguage(language);
        test::drainEvents();
        QPointer<YesNoDialog> dialog = askToClose();
        ASSERT_TRUE(dialog);
        test::drainEvents();
        test::settleAnimations(window.get());
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("sell_close_tab_question_%1").arg(uz ? "uz" : "ru"));
        EXPECT_EQ(dialog->buttons()->yesButton()->params().label,
            uz ? QStringLiteral("O'chirish") : QStringLiteral("Удалить"));

        // Return, keypad Enter and a full scan of product 2's barcode all go to whatever holds
        // focus, which is the question. None of them may answer it, and product 2's stock staying
        // at 50 shows that the scan sold nothing either.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
        scan(QStringLiteral("123")); // a scanner's code and its Enter
        test::drainEvents();
        EXPECT_EQ(AppNavigation::navigator().topRoute(), dialog.data()) << "the question stays";
        EXPECT_EQ(state().tabs, tabsBefore) << "the tab and its basket stay";
        EXPECT_EQ(state().currentTab, currentBefore);
        EXPECT_EQ(test::SellBoxesStage::stockOf(1), 4) << "no stock is given back";
        EXPECT_EQ(test::SellBoxesStage::stockOf(2), 50) << "and nothing is sold";

        // Escape closes the question. The wait checks that the sell page is the top route again
        // before the next language.
        QTest::keyClick(focused(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return AppNavigation::navigator().topRoute() == page; }));
        EXPECT_EQ(state().tabs, tabsBefore) << "Escape only closes the question";
    }

    // The delete button itself still closes the tab and gives its stock back.
    YesNoDialog* dialog = askToClose();
    ASSERT_NE(dialog, nullptr);
    QWidget* yes = dialog->buttons()->yesButton()->tap();
    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    ASSERT_TRUE(waitUntil([&] { return state().tabs.empty(); }));
    EXPECT_TRUE(waitUntil([] { return test::SellBoxesStage::stockOf(1) == 5; }));
}

} // namespace
} // namespace zorv
