// Opening a shift on the access screen and closing it from the report, in the real window.
#include "access_stage.h"
#include "recording_backend.h"

#include "app/navigation/app_navigation.h"
#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/access_level_page.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/report/presentation/report_page.h"
#include "features/shift/domain/cash_amount_text.h"
#include "features/shift/presentation/close_shift_page.h"
#include "features/shift/presentation/widgets/open_shift_level.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "shell/gallery.h"
#include "store/nusk.h"
#include "support/faulty_box_files.h"

#include <algorithm>
#include <filesystem>

using namespace std::chrono_literals;

namespace zorv {
namespace {

using test::drainEvents;

TEST(CashAmountText, EditsTheAmountOfAShiftKeypad)
{
    const struct {
        const char* amount;
        const char* key; // a digit, or "<" to erase
        const char* after;
    } cases[] = {
        {"0", "0", "0"},
        {"0", "5", "5"},
        {"5", "0", "50"},
        {"12", "<", "1"},
        {"5", "<", "0"},
        {"0", "<", "0"},
        // A fourteenth digit is ignored: the amount stays exact when sent in hundredths.
        {"1234567890123", "4", "1234567890123"},
        {"123456789012", "3", "1234567890123"},
    };
    for (const auto& c : cases) {
        const QString amount = QString::fromLatin1(c.amount);
        const QString after = QString::fromLatin1(c.key) == QStringLiteral("<")
            ? cash_amount_text::erased(amount)
            : cash_amount_text::typed(amount, QString::fromLatin1(c.key));
        EXPECT_EQ(after, QString::fromLatin1(c.after)) << c.amount << " " << c.key;
    }
    EXPECT_EQ(cash_amount_text::grouped(QStringLiteral("9999999999999")),
        QStringLiteral("9 999 999 999 999"));
    EXPECT_EQ(cash_amount_text::value(QStringLiteral("")), 0);
}

class ShiftTest : public test::AccessStage {
protected:
    AccessLevelPage* accessPage() const { return top<AccessLevelPage>(); }
    // Through the menu and the PIN pad to the starting-cash keypad, past its first pause.
    OpenShiftLevel* openKeypad()
    {
        auto* menu = accessPage()->view()->findChild<AccessLevel*>();
        click(menu->button(AccessLevelEnum::sell));
        type(QString::fromStdString(accessPin()));
        auto* keypad = accessPage()->view()->findChild<OpenShiftLevel*>();
        EXPECT_NE(keypad, nullptr);
        EXPECT_TRUE(keypad->showsBusy());
        clock.advance(500ms);
        EXPECT_TRUE(keypad->showsKeys());
        return keypad;
    }
    // The close-shift page over an X report, with a shift open.
    CloseShiftPage* closePage(
        const std::function<void()>& seed = {}, int language = LanguageProvider::uzbek)
    {
        start(language, [&] {
            Pref::setBool(PrefKeys::shift_opened, true);
            Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
            Pref::setInt(PrefKeys::curents_shift_key, 41);
            if (seed) {
                seed();
            }
        });
        click(accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::x));
        type(QString::fromStdString(accessPin()));
        settle();
        auto* report = top<ReportPage>();
        EXPECT_NE(report, nullptr);
        click(report->closeShiftButton()->tap());
        settle();
        auto* page = top<CloseShiftPage>();
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Presses more than the guard apart.
    void typeSlowly(const QString& digits)
    {
        for (const QChar c : digits) {
            clock.advance(ShiftKeyboardWidget::kGuardMs);
            type(QString(c));
        }
    }
    // A picture of the window for the gallery (<build>/gallery/shift_*.png).
    void shoot(const QString& what, int language)
    {
        settle();
        test::settleAnimations(window.get());
        test::saveToGallery(window->grab().toImage(),
            QStringLiteral("shift_%1_%2")
                .arg(what,
                    language == LanguageProvider::uzbek ? QStringLiteral("uz")
                                                        : QStringLiteral("ru")));
    }
    // A tap where the back button stood before it was hidden.
    void tapAt(QWidget* page, QPoint where)
    {
        QTest::mouseClick(page, Qt::LeftButton, {}, where);
        drainEvents();
    }
    static QPoint centreOf(QWidget* page, AppBackButton* back)
    {
        return back->button()->mapTo(page, back->button()->rect().center());
    }
    // Arms a failure of the next "prefs" write that holds the key.
    static void failPrefsWriteOf(test::FaultyBoxFiles& faulty, std::string key)
    {
        faulty.files->failWrite
            = [key](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                  return test::FaultyBoxFiles::ofBox(file, "prefs")
                      && test::FaultyBoxFiles::holds(bytes, key);
              };
    }
    // The requests sent to a path (the error reports go through the gateway too).
    static std::size_t postsTo(const test::RecordingBackend& backend, const std::string& path)
    {
        return static_cast<std::size_t>(std::count_if(backend.posts.begin(), backend.posts.end(),
            [&](const auto& post) { return post.path == path; }));
    }
    static std::uintmax_t ordersFileSize(const std::filesystem::path& folder)
    {
        return std::filesystem::file_size(folder / "orders" / "orders.nusk");
    }
};

TEST_F(ShiftTest, TheStartingCashKeypadOpensTheShiftAndLeadsToTheSellScreenAlone)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    start(LanguageProvider::uzbek, [] { Pref::setInt(PrefKeys::cashBoxId, 3); });
    auto* keypad = openKeypad();
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"));
    type(QStringLiteral("05"));
    type(QStringLiteral("00"), /*keypad=*/true);
    press(Qt::Key_Backspace);
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("50 uzs"));
    click(keypad->keyboard()->key(QStringLiteral("C")));
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"));
    for (const char* key : {"1", "5", "0", "0"}) {
        click(keypad->keyboard()->key(QString::fromLatin1(key)));
    }
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("1 500 uzs"));
    EXPECT_EQ(keypad->openButton()->params().label, QStringLiteral("Smenani yaratish"));

    click(keypad->openButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"SellPage"});
    ASSERT_EQ(backend.posts.size(), 1u);
    EXPECT_EQ(backend.posts[0].body, (Json {{"cash_box_id", 3}, {"started_amount", 150000}}));
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 150000);
    EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, ""), "Employee name ");
}

TEST_F(ShiftTest, AFailedOpeningShowsTheRepliesMessageAndBackLeadsToTheMenu)
{
    test::RecordingBackend backend;
    backend.reply = test::RecordingBackend::failure("Smena allaqachon ochilgan");
    ScopedApiBackend scoped(backend);
    start(LanguageProvider::uzbek);
    auto* keypad = openKeypad();
    type(QStringLiteral("700"));
    click(keypad->openButton()->tap());
    settle();
    EXPECT_FALSE(keypad->showsKeys());
    EXPECT_TRUE(keypad->failureMessage()->isVisible());
    EXPECT_EQ(keypad->failureMessage()->text(), QStringLiteral("Smena allaqachon ochilgan"));
    EXPECT_EQ(keypad->failureMessage()->colour(), QColor(0xFFEB4143u));
    EXPECT_TRUE(keypad->failureMessage()->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), -1);
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});

    click(accessPage()->backButton()->button());
    EXPECT_NE(accessPage()->view()->findChild<AccessLevel*>(), nullptr);
}

TEST_F(ShiftTest, BackIsUnavailableWhileTheOpenRequestRunsAndItsSuccessOpensTheShift)
{
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        test::RecordingBackend backend;
        backend.held.emplace();
        ScopedApiBackend scoped(backend);
        start(language, [] { Pref::setBool(PrefKeys::shift_opened, false); });
        auto* keypad = openKeypad();
        const QPoint back = centreOf(accessPage(), accessPage()->backButton());
        type(QStringLiteral("700"));
        click(keypad->openButton()->tap());
        settle();
        ASSERT_EQ(backend.posts.size(), 1u);
        EXPECT_TRUE(keypad->showsBusy());
        EXPECT_FALSE(accessPage()->backButton()->isVisible())
            << "no way back while the back office acts";
        shoot(QStringLiteral("opening"), language);
        tapAt(accessPage(), back);
        EXPECT_EQ(accessPage()->view()->findChild<OpenShiftLevel*>(), keypad);

        backend.held->complete(ResponseModel::successReply());
        ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"SellPage"}; }));
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);
        EXPECT_EQ(backend.posts.size(), 1u);
        stop();
    }
}

TEST_F(ShiftTest, AStorageErrorAfterTheOpenReplyWritesNothingShowsTheErrorAndTheNextTryOpens)
{
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        test::RecordingBackend backend;
        ScopedApiBackend scoped(backend);
        test::FaultyBoxFiles faulty;
        start(language, [] {
            Pref::setBool(PrefKeys::shift_opened, false);
            store::Nusk().box<store::Value>("prefs").deleteAll(
                {PrefKeys::currentShiftStartedAmount, PrefKeys::currentShiftOpenedByWhom});
            // Sales of the shift before, whose close could not empty the box: all of them sent.
            NuskBoxes::getOrders().add(test::orderOf(100000, {{"cash", 100000}}));
            NuskBoxes::getOrders().add(test::orderOf(200000, {{"card", 200000}}));
        });
        auto* keypad = openKeypad();
        type(QStringLiteral("700"));
        failPrefsWriteOf(faulty, PrefKeys::shift_opened);
        click(keypad->openButton()->tap());
        settle();
        EXPECT_FALSE(keypad->showsBusy());
        EXPECT_TRUE(keypad->failureMessage()->isVisible());
        EXPECT_TRUE(keypad->failureMessage()->text().contains(QStringLiteral("injected write")))
            << keypad->failureMessage()->text().toStdString();
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), -1)
            << "nothing of the shift";
        EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, "-"), "-");
        EXPECT_TRUE(accessPage()->backButton()->isVisible());
        shoot(QStringLiteral("open_storage_failed"), language);

        faulty.files->failWrite = {};
        click(accessPage()->backButton()->button());
        keypad = openKeypad();
        type(QStringLiteral("700"));
        click(keypad->openButton()->tap());
        settle();
        EXPECT_EQ(pageNames(), QStringList {"SellPage"});
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty()) << "a new shift starts without the old sales";
        EXPECT_EQ(postsTo(backend, "/shifts/open"), 2u) << "beside the report of the error";
        stop();
    }
}

TEST_F(ShiftTest, ClosingIsRefusedWhileAnOrderIsUnsentAndOkStartsTheUpload)
{
    auto* page = closePage([] {
        NuskBoxes::getOrders().add(test::orderOf(500000, {{"cash", 500000}}, /*uploaded=*/true));
        NuskBoxes::getOrders().add(test::orderOf(300000, {{"card", 300000}}, /*uploaded=*/false));
    });
    typeSlowly(QStringLiteral("250"));
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("250"));
    click(page->closeButton()->tap());
    ASSERT_TRUE(page->showsFailure());
    EXPECT_EQ(page->failureMessage()->text(), QStringLiteral("Unsent orders available!!!"));
    EXPECT_EQ(page->failureMessage()->colour(), QColor(0xFFEB4143u));
    EXPECT_EQ(NuskBoxes::getOrders().length(), 2u) << "nothing is cleared";

    click(page->okButton()->tap());
    EXPECT_FALSE(page->showsFailure());
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("250")) << "the amount is kept";
    ASSERT_TRUE(test::waitUntil(
        [] {
            const auto orders = NuskBoxes::getOrders().values().toList();
            return std::all_of(
                orders.begin(), orders.end(), [](const OrderModel& o) { return o.isUploaded; });
        },
        10000))
        << "Ok starts the upload of unsent orders";

    click(page->closeButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
}

TEST_F(ShiftTest, ASuccessfulCloseEmptiesTheOrdersInOneWriteAndLeavesOnlyTheAccessScreen)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    auto* page = closePage([] {
        Pref::setInt(PrefKeys::current_cashier_id, 0);
        for (int i = 0; i < 50; ++i) {
            NuskBoxes::getOrders().add(test::orderOf(100000 + i, {{"cash", 100000 + i}}));
        }
    });
    EXPECT_EQ(pageNames(), (QStringList {"ReportPage", "CloseShiftPage"}));
    typeSlowly(QStringLiteral("250"));
    click(page->closeButton()->tap());
    settle();

    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_NE(accessPage()->view()->findChild<AccessLevel*>(), nullptr);
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
    EXPECT_LT(ordersFileSize(dataFolder()), 64u)
        << "the box file is cut, not filled with deletions";
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, "x"), "");
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 0);

    ASSERT_EQ(backend.posts.size(), 1u);
    EXPECT_EQ(backend.posts[0].path, "/shifts/41/close");
    EXPECT_EQ(backend.posts[0].body,
        (Json {{"closed_at", clock.now().toString("yyyy-MM-dd HH:mm:ss").toStdString()},
            {"closed_by", 0}, {"actual_cash_amount", 25000}}));

    // The next accepted PIN for a report leads to the starting-cash keypad.
    click(accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::z));
    type(QString::fromStdString(accessPin()));
    EXPECT_NE(accessPage()->view()->findChild<OpenShiftLevel*>(), nullptr);
}

TEST_F(ShiftTest, BackIsUnavailableWhileTheCloseRequestRunsAndTheShiftClosesOnce)
{
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        test::RecordingBackend backend;
        backend.held.emplace();
        ScopedApiBackend scoped(backend);
        auto* page = closePage(
            [] {
                NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
            },
            language);
        const QPoint back = centreOf(page, page->backButton());
        typeSlowly(QStringLiteral("9"));
        click(page->closeButton()->tap());
        settle();
        ASSERT_EQ(backend.posts.size(), 1u);
        EXPECT_TRUE(page->showsBusyLayer());
        EXPECT_FALSE(page->backButton()->isVisible()) << "no way back while the back office acts";
        shoot(QStringLiteral("closing"), language);
        tapAt(page, back);
        EXPECT_EQ(top<CloseShiftPage>(), page);

        backend.held->complete(ResponseModel::successReply());
        ASSERT_TRUE(
            test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }));
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(backend.posts.size(), 1u);
        stop();
    }
}

TEST_F(ShiftTest, AStorageErrorAfterTheCloseReplyIsShownAndTheRetryFinishesWithoutASecondClose)
{
    const struct {
        const char* name;
        std::function<void(test::FaultyBoxFiles&)> arm;
        bool shiftClosedMeanwhile;
    } cases[] = {
        {"the shift's preferences",
            [](test::FaultyBoxFiles& f) { failPrefsWriteOf(f, PrefKeys::shift_opened); }, false},
        {"the emptying of the orders", [](test::FaultyBoxFiles& f) { f.files->fail.truncate = 1; },
            true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingBackend backend;
        ScopedApiBackend scoped(backend);
        test::FaultyBoxFiles faulty;
        const int language
            = c.shiftClosedMeanwhile ? LanguageProvider::russian : LanguageProvider::uzbek;
        auto* page = closePage(
            [] {
                NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
            },
            language);
        typeSlowly(QStringLiteral("9"));
        c.arm(faulty);
        click(page->closeButton()->tap());
        settle();
        ASSERT_TRUE(page->showsFailure()) << "the error, not a busy card for good";
        EXPECT_FALSE(page->showsBusyLayer());
        EXPECT_TRUE(page->failureMessage()->text().contains(QStringLiteral("injected")))
            << page->failureMessage()->text().toStdString();
        // Either the shift is still whole or it is closed with its sales still kept: never open
        // without them.
        EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
        EXPECT_EQ(Pref::getBool(PrefKeys::shift_opened), !c.shiftClosedMeanwhile);
        EXPECT_TRUE(page->backButton()->isVisible());
        shoot(QStringLiteral("close_storage_failed"), language);

        faulty.files->failWrite = {};
        faulty.files->fail = {};
        click(page->okButton()->tap());
        click(page->closeButton()->tap());
        settle();
        EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 1u)
            << "the back office closed the shift once";
        stop();
    }
}

TEST_F(ShiftTest, AFailedCloseShowsTheMessageAndOkReturnsToTheKeypad)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    auto* page = closePage([] { NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}})); });
    backend.reply = test::RecordingBackend::failure("Smena topilmadi");
    typeSlowly(QStringLiteral("9"));
    click(page->closeButton()->tap());
    ASSERT_TRUE(page->showsFailure());
    EXPECT_EQ(page->failureMessage()->text(), QStringLiteral("Smena topilmadi"));
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    click(page->okButton()->tap());
    EXPECT_FALSE(page->showsFailure());
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("9"));
    EXPECT_EQ(backend.posts.size(), 1u) << "Ok after a refused reply sends nothing";

    click(page->backButton()->button());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"});
}

TEST_F(ShiftTest, TheCloseKeypadIgnoresAPressTheCashierCouldNotYetSee)
{
    auto* page = closePage();
    auto* keys = page->keyboard();
    settle();
    // Two presses of 5 before the keypad is drawn again: the second is within 300 ms of the
    // first and is ignored.
    QTest::mouseClick(keys->key(QStringLiteral("5")), Qt::LeftButton);
    QTest::mouseClick(keys->key(QStringLiteral("5")), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("5"));

    // 100 ms later, with the new amount drawn, a press counts.
    clock.advance(100ms);
    QTest::keyClick(keys, Qt::Key_5, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("55"));

    // "0" on "0" changes nothing, so the keypad is not drawn anew and the guard holds.
    click(keys->key(QStringLiteral("C")));
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("0")) << "C clears at once";
    clock.advance(300ms);
    QTest::keyClick(keys, Qt::Key_0);
    settle();
    clock.advance(100ms);
    QTest::keyClick(keys, Qt::Key_7);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("0")) << "within 300 ms of the 0";
    clock.advance(200ms);
    QTest::keyClick(keys, Qt::Key_7);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("7"));

    // Delete and Backspace erase, also through the guard; a long press on erase clears.
    typeSlowly(QStringLiteral("123"));
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("7 123"));
    clock.advance(300ms);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClick(keys, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("712"));
    clock.advance(100ms);
    QTest::keyClick(keys, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("71"));
    clock.advance(300ms);
    QTest::mousePress(keys->key(kEraseKey), Qt::LeftButton);
    clock.advance(std::chrono::milliseconds(AppScaleTransition::kLongPressMs));
    EXPECT_TRUE(test::waitUntil(
        [&] { return page->display()->shownAmount() == QStringLiteral("0"); }, 5000));
    QTest::mouseRelease(keys->key(kEraseKey), Qt::LeftButton);

    // A tap on the amount gives the focus back to the keypad.
    page->closeButton()->setFocus();
    click(page->display()->tap());
    EXPECT_EQ(QApplication::focusWidget(), keys);
}

} // namespace
} // namespace zorv
