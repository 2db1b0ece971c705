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
#include "l10n/texts/storage.h"

#include "sell_page/key_input.h"
#include "shell/gallery.h"
#include "store/nusk.h"
#include "support/faulty_box_files.h"

#include <QAccessible>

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

// ShiftTest builds on AccessStage's window, fake clock and input helpers. It adds routes to the
// two cash keypads (starting cash on the access screen, counted cash on the close page) and
// predicates that make chosen writes of the "prefs" box fail.
class ShiftTest : public test::AccessStage {
protected:
    // Each helper below reaches the access menu and its keypad through this page's view.
    AccessLevelPage* accessPage() const { return top<AccessLevelPage>(); }
    // Through the menu and the PIN pad to the starting-cash keypad, past its first pause.
    OpenShiftLevel* openKeypad()
    {
        // The menu is found by type inside the page's view. The sell button followed by the
        // accepted PIN leads to the starting-cash keypad here, since no shift is seeded as open.
        auto* menu = accessPage()->view()->findChild<AccessLevel*>();
        click(menu->button(AccessLevelEnum::sell));
        type(QString::fromStdString(accessPin()));
        auto* keypad = accessPage()->view()->findChild<OpenShiftLevel*>();
        // EXPECT rather than ASSERT, because ASSERT cannot return a value from a helper that
        // returns a pointer. Callers that go on to use the keypad check it themselves.
        EXPECT_NE(keypad, nullptr);
        EXPECT_TRUE(keypad->showsBusy());
        // The keypad first shows a busy state. Only the fake clock, moved past 500 ms, brings its
        // keys up; real waiting would not.
        clock.advance(500ms);
        EXPECT_TRUE(keypad->showsKeys());
        return keypad;
    }
    // The close-shift page over an X report, with a shift open.
    CloseShiftPage* closePage(
        const std::function<void()>& seed = {}, int language = LanguageProvider::uzbek)
    {
        // The seed runs inside start, after these three preferences are set, so it can add orders
        // or override them. The key 41 is the one the close request path carries, as in
        // "/shifts/41/close" below.
        start(language, [&] {
            Pref::setBool(PrefKeys::shift_opened, true);
            Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
            Pref::setInt(PrefKeys::curents_shift_key, 41);
            if (seed) {
                seed();
            }
        });
        return toClosePage();
    }
    // From the access screen's menu through the PIN pad and the X report to the close page.
    CloseShiftPage* toClosePage()
    {
        // The X button opens a report. After the PIN and a settle, the report page is expected on
        // top.
        click(accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::x));
        type(QString::fromStdString(accessPin()));
        settle();
        auto* report = top<ReportPage>();
        EXPECT_NE(report, nullptr);
        // Returning null instead of tapping keeps a missing report from crashing the run. Callers
        // ASSERT the result before using the page.
        if (report == nullptr) {
            return nullptr;
        }
        // The close-shift button of the report pushes the close page over it. Tests later expect
        // ReportPage and CloseShiftPage as the page list.
        click(report->closeShiftButton()->tap());
        settle();
        auto* page = top<CloseShiftPage>();
        EXPECT_NE(page, nullptr);
        return page;
    }
    // The PIN for selling: with no shift open for sale it leads to the starting-cash keypad
    // (then back to the menu), never to the sell screen.
    void expectNoSelling()
    {
        // Sell followed by the PIN is the path that would reach the sell screen if a shift counted
        // as open.
        click(accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::sell));
        type(QString::fromStdString(accessPin()));
        settle();
        // The page list holds only the access page, so no SellPage was pushed.
        EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"}) << "no selling in a closed shift";
        EXPECT_NE(accessPage()->view()->findChild<OpenShiftLevel*>(), nullptr);
        // Back returns from the keypad to the menu. The test then leaves on the same screen it
        // started from.
        click(accessPage()->backButton()->button());
        clock.advance(500ms); // the keypad's first pause, run out
        drainEvents();
    }
    // Presses more than the guard apart.
    void typeSlowly(const QString& digits)
    {
        // Before each digit the clock moves on by the keypad's guard, so every press counts. For
        // example, "250" is three advances and three presses, and the amount reads "250".
        for (const QChar c : digits) {
            clock.advance(ShiftKeyboardWidget::kGuardMs);
            type(QString(c));
        }
    }
    // A picture of the window for the gallery (<build>/gallery/shift_*.png).
    void shoot(const QString& what, int language)
    {
        // Grabbing only after settling and finishing animations keeps half-drawn transitions out
        // of the picture. The name becomes, for example, shift_closing_ru for what "closing" in
        // Russian.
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
        // drainEvents lets any reaction to the click run before the caller checks what is on
        // screen.
        QTest::mouseClick(page, Qt::LeftButton, {}, where);
        drainEvents();
    }
    static QPoint centreOf(QWidget* page, AppBackButton* back)
    {
        // The back button's centre is mapped into the page's coordinates. Callers take it before
        // the button hides, so the later tap lands where the button stood.
        return back->button()->mapTo(page, back->button()->rect().center());
    }
    // Arms a failure of the next "prefs" write that holds the key.
    static void failPrefsWriteOf(test::FaultyBoxFiles& faulty, std::string key)
    {
        // A write fails when it goes to the "prefs" box and its bytes contain the key. The
        // predicate stays in place until the test sets failWrite to {}.
        faulty.files->failWrite
            = [key](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                  return test::FaultyBoxFiles::ofBox(file, "prefs")
                      && test::FaultyBoxFiles::holds(bytes, key);
              };
    }
    // Which writes of the preferences fail: the one that records the shift (it holds
    // "shift_opened"), the one that keeps what the back office did before it (it holds the key
    // alone), or both.
    enum class Failing { records, backOfficeFact, both };
    // A write holding shift_opened counts as the shift's record, even if it also holds the fact.
    // Only a write that holds the fact without shift_opened counts as the fact alone. So with
    // Failing::backOfficeFact, a write holding both keys still succeeds.
    static void failPrefsWrites(test::FaultyBoxFiles& faulty, Failing failing, std::string fact)
    {
        faulty.files->failWrite = [failing, fact](const std::filesystem::path& file,
                                      std::span<const std::uint8_t> bytes) {
            // Writes to any box other than "prefs" are never failed here, so the orders box can
            // still be emptied.
            if (!test::FaultyBoxFiles::ofBox(file, "prefs")) {
                return false;
            }
            const bool records = test::FaultyBoxFiles::holds(bytes, PrefKeys::shift_opened);
            const bool factAlone = !records && test::FaultyBoxFiles::holds(bytes, fact);
            switch (failing) {
            case Failing::records:
                return records;
            case Failing::backOfficeFact:
                return factAlone;
            case Failing::both:
                return records || factAlone;
            }
            // Reached only if failing holds a value outside the three enumerators. It gives every
            // path a return value.
            return false;
        };
    }
    // What the cashier reads after a failed write of the injected kind (an input/output error):
    // what was not saved, then the common cause, in the screen's language.
    static QString notSavedText(int language, const char* uz, const char* ru)
    {
        // Any language other than uzbek takes the Russian texts.
        const bool uzbek = language == LanguageProvider::uzbek;
        // The storage cause text is appended to the specific message with no separator, so the uz
        // and ru prefixes passed in end with ": ".
        return QString::fromUtf8(uzbek ? uz : ru)
            + QString::fromUtf8(uzbek ? texts::kStorageOther.uz : texts::kStorageOther.ru);
    }
    // The requests sent to a path (the error reports go through the gateway too).
    static std::size_t postsTo(const test::RecordingBackend& backend, const std::string& path)
    {
        // count_if yields a signed count. The cast lets callers compare it with unsigned literals
        // such as 1u.
        return static_cast<std::size_t>(std::count_if(backend.posts.begin(), backend.posts.end(),
            [&](const auto& post) { return post.path == path; }));
    }
    static std::uintmax_t ordersFileSize(const std::filesystem::path& folder)
    {
        // The path is the orders box file under the data folder. std::filesystem::file_size throws
        // filesystem_error if the file does not exist.
        return std::filesystem::file_size(folder / "orders" / "orders.nusk");
    }
};

// The seed's cash box id 3 is expected back in the request body. The amount is edited by physical
// keys, keypad keys and on-screen keys before the shift is opened.
TEST_F(ShiftTest, TheStartingCashKeypadOpensTheShiftAndLeadsToTheSellScreenAlone)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    start(LanguageProvider::uzbek, [] { Pref::setInt(PrefKeys::cashBoxId, 3); });
    auto* keypad = openKeypad();
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"));
    // Typing "0" then "5" on "0" gives "5", because a digit typed on a lone zero replaces it.
    type(QStringLiteral("05"));
    // The same digits come through the numeric keypad modifier, giving "500". The Backspace below
    // then leaves "50".
    type(QStringLiteral("00"), /*keypad=*/true);
    press(Qt::Key_Backspace);
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("50 uzs"));
    click(keypad->keyboard()->key(QStringLiteral("C")));
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"));
    for (const char* key : {"1", "5", "0", "0"}) {
        click(keypad->keyboard()->key(QString::fromLatin1(key)));
    }
    // Typing 1, 5, 0, 0 after C builds "1500", shown grouped as "1 500".
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("1 500 uzs"));
    EXPECT_EQ(keypad->openButton()->params().label, QStringLiteral("Smenani yaratish"));

    click(keypad->openButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"SellPage"});
    ASSERT_EQ(backend.posts.size(), 1u);
    // started_amount is sent in hundredths: 1 500 typed becomes 150000.
    EXPECT_EQ(backend.posts[0].body, (Json {{"cash_box_id", 3}, {"started_amount", 150000}}));
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    // The stored starting amount uses the same hundredths as the request body.
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 150000);
    EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, ""), "Employee name ");
}

// The reply carries a failure message. The keypad shows it in place of its keys and nothing about
// the shift is stored.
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
    // Keys are hidden while the message is up, so no amount can be typed under it.
    EXPECT_FALSE(keypad->showsKeys());
    EXPECT_TRUE(keypad->failureMessage()->isVisible());
    EXPECT_EQ(keypad->failureMessage()->text(), QStringLiteral("Smena allaqachon ochilgan"));
    EXPECT_EQ(keypad->failureMessage()->colour(), QColor(0xFFEB4143u));
    EXPECT_TRUE(keypad->failureMessage()->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
    // -1 is the default passed to getInt, so getting it back means the key was never written.
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), -1);
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});

    // After the failure, Back still leads from the keypad to the access menu.
    click(accessPage()->backButton()->button());
    EXPECT_NE(accessPage()->view()->findChild<AccessLevel*>(), nullptr);
}

TEST_F(ShiftTest, BackIsUnavailableWhileTheOpenRequestRunsAndItsSuccessOpensTheShift)
{
    // Each language gets a fresh backend and start. stop() at the end of the body tears the window
    // down before the next round.
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        test::RecordingBackend backend;
        // An engaged held makes the backend keep the request pending until complete is called
        // below, so the busy state can be inspected.
        backend.held.emplace();
        ScopedApiBackend scoped(backend);
        start(language, [] { Pref::setBool(PrefKeys::shift_opened, false); });
        auto* keypad = openKeypad();
        // The back point is taken while the button is still visible. Once the request runs, the
        // button hides and its place can only be tapped blind.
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
        // The same keypad object is still in the view, so the blind tap did not navigate.
        EXPECT_EQ(accessPage()->view()->findChild<OpenShiftLevel*>(), keypad);

        backend.held->complete(ResponseModel::successReply());
        // The reply is handled through the event loop, so the test polls until the sell page is
        // the only page.
        ASSERT_TRUE(test::waitUntil([&] { return pageNames() == QStringList {"SellPage"}; }));
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
        // 700 typed is stored as 70000 hundredths.
        EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);
        // Completing the held reply does not send a second request.
        EXPECT_EQ(backend.posts.size(), 1u);
        stop();
    }
}

TEST_F(ShiftTest, AStorageErrorAfterTheOpenReplyIsToldAndTheRetryOpensWithoutASecondRequest)
{
    // Both cases fail the write that records the shift, while the separate note of the back
    // office's opening is allowed through. They differ only in how the opening is retried.
    enum class Again { afterBack, afterRestart };
    const struct {
        const char* name;
        Failing failing;
        Again again;
    } cases[] = {
        {"the shift's record, again after Back", Failing::records, Again::afterBack},
        {"the shift's record, again after a restart", Failing::records, Again::afterRestart},
    };
    for (const auto& c : cases) {
        for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
            SCOPED_TRACE(
                std::string(c.name) + (language == LanguageProvider::uzbek ? " uz" : " ru"));
            test::RecordingBackend backend;
            ScopedApiBackend scoped(backend);
            test::FaultyBoxFiles faulty;
            start(language, [] {
                Pref::setBool(PrefKeys::shift_opened, false);
                // Removing the two shift keys makes the checks below tell "nothing stored" from
                // leftovers of an earlier shift.
                store::Nusk().box<store::Value>("prefs").deleteAll(
                    {PrefKeys::currentShiftStartedAmount, PrefKeys::currentShiftOpenedByWhom});
                // Sales of the shift before, whose close could not empty the box: all sent.
                NuskBoxes::getOrders().add(test::orderOf(100000, {{"cash", 100000}}));
                // Two old orders are seeded so the retry can be checked to empty the orders box
                // before the new shift.
                NuskBoxes::getOrders().add(test::orderOf(200000, {{"card", 200000}}));
            });
            auto* keypad = openKeypad();
            type(QStringLiteral("700"));
            // The failure is armed only after the keypad is open and the amount typed, so the
            // writes made on the way there succeed.
            failPrefsWrites(faulty, c.failing, PrefKeys::back_office_opened_shift_with);
            click(keypad->openButton()->tap());
            settle();
            // The failed write ends the busy state and puts the message up; the keypad is not left
            // busy.
            EXPECT_FALSE(keypad->showsBusy());
            ASSERT_TRUE(keypad->failureMessage()->isVisible());
            EXPECT_EQ(keypad->failureMessage()->text(),
                notSavedText(language, "Smena ochildi, lekin kassada saqlanmadi: ",
                    "Смена открыта, но не сохранена на кассе: "));
            EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
            EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), -1)
                << "nothing of the shift";
            EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, "-"), "-");
            EXPECT_TRUE(accessPage()->backButton()->isVisible());
            // Comparing addresses picks the first case, so each language is photographed once
            // rather than per case.
            if (&c == &cases[0]) {
                shoot(QStringLiteral("open_storage_failed"), language);
            }

            // From here on every write succeeds, for both the Back retry and the restart retry.
            faulty.files->failWrite = {};
            if (c.again == Again::afterBack) {
                click(accessPage()->backButton()->button());
                keypad = openKeypad();
                // The reopened keypad shows the amount from the stored note, not a fresh "0".
                EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("700 uzs"))
                    << "the amount the back office opened the shift with";
                // It is the shift's: shown fixed, under a caption that says so, with no keys;
                // digits typed on the keyboard change nothing, and the button says what it
                // does.
                const bool uz = language == LanguageProvider::uzbek;
                EXPECT_EQ(keypad->display()->caption()->text(),
                    uz ? QStringLiteral("Smena shu boshlang'ich naqd pul bilan ochilgan")
                       : QStringLiteral("Смена открыта с этой суммой наличных"));
                EXPECT_FALSE(keypad->keyboard()->isVisible());
                EXPECT_TRUE(keypad->display()->isFixed());
                // The accessibility interface must report the fixed amount as read-only and not
                // editable, matching the hidden keyboard.
                QAccessibleInterface* shown
                    = QAccessible::queryAccessibleInterface(keypad->display());
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(shown->state().readOnly);
                EXPECT_FALSE(shown->state().editable);
                EXPECT_EQ(keypad->openButton()->params().label,
                    uz ? QStringLiteral("Davom etish") : QStringLiteral("Продолжить"));
                // Digits and Backspace typed on the physical keyboard are dropped while the amount
                // is fixed.
                type(QStringLiteral("500000"));
                press(Qt::Key_Backspace);
                settle();
                EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("700 uzs"));
                if (&c == &cases[0]) {
                    shoot(QStringLiteral("open_retry_fixed"), language);
                }
                click(keypad->openButton()->tap());
                settle();
                EXPECT_EQ(pageNames(), QStringList {"SellPage"});
            } else {
                // The access screen records it as it opens.
                relaunch();
                click(
                    accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::sell));
                type(QString::fromStdString(accessPin()));
                settle();
                EXPECT_EQ(pageNames(), QStringList {"SellPage"}) << "the shift is open";
            }
            // Both retry paths must end in the same stored state: shift open with 70000 hundredths
            // and the old orders gone.
            EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
            EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);
            EXPECT_TRUE(NuskBoxes::getOrders().isEmpty())
                << "a new shift starts without the old sales";
            // The retry completes the opening from the stored note. /shifts/open was posted only
            // by the first tap.
            EXPECT_EQ(postsTo(backend, "/shifts/open"), 1u) << "the back office opened it once";
            // The note is removed once the opening is recorded, so a later start has nothing to
            // replay.
            EXPECT_EQ(Pref::getInt(PrefKeys::back_office_opened_shift_with, -1), -1)
                << "nothing left to finish";
            stop();
        }
    }
}

// The opening is noted before the back office is asked: a refused note (alone, or with every
// write after it) asks nothing, says so, and the next tap asks once.
TEST_F(ShiftTest, ARefusedNoteOfTheOpeningAsksTheBackOfficeNothingAndTheNextTapAsksOnce)
{
    // backOfficeFact fails only the note; both also fails every later write holding shift_opened.
    // In either case the note is what is refused.
    for (const Failing failing : {Failing::backOfficeFact, Failing::both}) {
        for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
            SCOPED_TRACE(std::string(failing == Failing::both ? "every write" : "the note")
                + (language == LanguageProvider::uzbek ? " uz" : " ru"));
            test::RecordingBackend backend;
            ScopedApiBackend scoped(backend);
            test::FaultyBoxFiles faulty;
            start(language, [] { Pref::setBool(PrefKeys::shift_opened, false); });
            auto* keypad = openKeypad();
            type(QStringLiteral("700"));
            // The fact key passed here is the note written before the request, so its refusal
            // comes before any network call.
            failPrefsWrites(faulty, failing, PrefKeys::back_office_opened_shift_with);
            click(keypad->openButton()->tap());
            settle();
            // postsTo counts only /shifts/open, so error reports sent through the gateway do not
            // change the count.
            EXPECT_EQ(postsTo(backend, "/shifts/open"), 0u) << "nothing asked";
            EXPECT_FALSE(keypad->showsBusy());
            ASSERT_TRUE(keypad->failureMessage()->isVisible());
            EXPECT_EQ(keypad->failureMessage()->text(),
                notSavedText(language, "Smena ochilmadi: ", "Смена не открыта: "));
            EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
            // The note was refused, so none remains to make the next keypad fixed.
            EXPECT_EQ(Pref::getInt(PrefKeys::back_office_opened_shift_with, -1), -1);
            EXPECT_TRUE(accessPage()->backButton()->isVisible());

            faulty.files->failWrite = {};
            click(accessPage()->backButton()->button());
            keypad = openKeypad();
            // With no note stored, the reopened keypad starts from "0" and accepts typing.
            EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"))
                << "no shift opened: the starting cash is typed again";
            EXPECT_FALSE(keypad->display()->isFixed());
            type(QStringLiteral("700"));
            click(keypad->openButton()->tap());
            settle();
            EXPECT_EQ(pageNames(), QStringList {"SellPage"});
            EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);
            // Exactly one request in total: the refused first tap sent none.
            EXPECT_EQ(postsTo(backend, "/shifts/open"), 1u);
            stop();
        }
    }
}

// Refused by the back office after its note: the note goes, and a note that cannot go counts
// as gone until the till starts again, so the next tap asks again.
TEST_F(ShiftTest, AnOpeningTheBackOfficeRefusedIsAskedAgainAlsoWhenItsNoteCannotGo)
{
    // In the false round every write succeeds. In the true round only the second write holding the
    // note is refused.
    for (const bool noteStays : {false, true}) {
        SCOPED_TRACE(noteStays ? "the note's clearing refused" : "the note cleared");
        test::RecordingBackend backend;
        backend.reply = test::RecordingBackend::failure("Smena allaqachon ochilgan");
        ScopedApiBackend scoped(backend);
        test::FaultyBoxFiles faulty;
        start(LanguageProvider::uzbek, [] { Pref::setBool(PrefKeys::shift_opened, false); });
        auto* keypad = openKeypad();
        type(QStringLiteral("700"));
        if (noteStays) {
            // The note before the request is stored; the one that clears it is refused.
            auto notes = std::make_shared<int>(0);
            faulty.files->failWrite = [notes](const std::filesystem::path& file,
                                          std::span<const std::uint8_t> bytes) {
                return test::FaultyBoxFiles::ofBox(file, "prefs")
                    && test::FaultyBoxFiles::holds(bytes, PrefKeys::back_office_opened_shift_with)
                    && ++*notes == 2;
            };
        }
        click(keypad->openButton()->tap());
        settle();
        EXPECT_EQ(keypad->failureMessage()->text(), QStringLiteral("Smena allaqachon ochilgan"));
        // Any value of 0 or more means the note is still stored; -1 is the default for an absent
        // key.
        EXPECT_EQ(Pref::getInt(PrefKeys::back_office_opened_shift_with, -1) >= 0, noteStays);
        faulty.files->failWrite = {};
        // From here the back office accepts, so the second tap opens the shift.
        backend.reply = ResponseModel::successReply();
        click(accessPage()->backButton()->button());
        keypad = openKeypad();
        // Even when the note is still stored in the true round, the keypad is not fixed: the
        // amount is typed afresh.
        EXPECT_FALSE(keypad->display()->isFixed()) << "no shift counts as opened";
        type(QStringLiteral("700"));
        click(keypad->openButton()->tap());
        settle();
        EXPECT_EQ(pageNames(), QStringList {"SellPage"});
        // Two posts: the refused one and the accepted retry.
        EXPECT_EQ(postsTo(backend, "/shifts/open"), 2u);
        EXPECT_EQ(Pref::getInt(PrefKeys::back_office_opened_shift_with, -1), -1);
        stop();
    }
}

// A shift is first opened successfully. Its close then has its back-office note refused while the
// close itself is still recorded locally.
TEST_F(ShiftTest, AFailedNoteOfTheCloseStillRecordsTheShiftsClose)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    test::FaultyBoxFiles faulty;
    start(LanguageProvider::uzbek, [] {
        Pref::setBool(PrefKeys::shift_opened, false);
        // An order seeded before the opening is checked below to be gone after the close.
        NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
    });
    auto* keypad = openKeypad();
    type(QStringLiteral("700"));
    click(keypad->openButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"SellPage"});
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 70000);

    // Only writes holding back_office_closed_shift without shift_opened fail. The record of the
    // close itself goes through.
    failPrefsWrites(faulty, Failing::backOfficeFact, PrefKeys::back_office_closed_shift);
    // The navigation stack is replaced by a fresh access page, leaving the sell screen without a
    // Back path.
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
    settle();
    auto* page = toClosePage();
    ASSERT_NE(page, nullptr);
    // One digit through the guard, so the counted cash is 9.
    typeSlowly(QStringLiteral("9"));
    click(page->closeButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());

    faulty.files->failWrite = {};
    // After the restart, neither note is stored, so nothing is replayed.
    relaunch();
    EXPECT_EQ(Pref::getInt(PrefKeys::back_office_opened_shift_with, -1), -1);
    EXPECT_FALSE(Pref::getBool(PrefKeys::back_office_closed_shift));
    // The next shift is asked of the back office again.
    keypad = openKeypad();
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("0 uzs"));
    // The amount is left at "0" and the shift is opened without typing.
    click(keypad->openButton()->tap());
    settle();
    // The second opening went to the back office again. The close was posted once, to the path
    // with -1.
    EXPECT_EQ(postsTo(backend, "/shifts/open"), 2u);
    EXPECT_EQ(postsTo(backend, "/shifts/-1/close"), 1u);
}

// One order is marked uploaded and one is not. The close must refuse until the unsent one is gone.
TEST_F(ShiftTest, ClosingIsRefusedWhileAnOrderIsUnsentAndOkStartsTheUpload)
{
    auto* page = closePage([] {
        NuskBoxes::getOrders().add(test::orderOf(500000, {{"cash", 500000}}, /*uploaded=*/true));
        NuskBoxes::getOrders().add(test::orderOf(300000, {{"card", 300000}}, /*uploaded=*/false));
    });
    typeSlowly(QStringLiteral("250"));
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("250"));
    click(page->closeButton()->tap());
    // The refusal is decided without a settle, straight after the tap.
    ASSERT_TRUE(page->showsFailure());
    EXPECT_EQ(page->failureMessage()->text(), QStringLiteral("Unsent orders available!!!"));
    EXPECT_EQ(page->failureMessage()->colour(), QColor(0xFFEB4143u));
    // A refused close leaves both orders in the box.
    EXPECT_EQ(NuskBoxes::getOrders().length(), 2u) << "nothing is cleared";

    click(page->okButton()->tap());
    EXPECT_FALSE(page->showsFailure());
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("250")) << "the amount is kept";
    // The upload runs asynchronously, so the test polls for up to 10000 ms until every stored
    // order reports isUploaded.
    ASSERT_TRUE(test::waitUntil(
        [] {
            const auto orders = NuskBoxes::getOrders().values().toList();
            return std::all_of(
                orders.begin(), orders.end(), [](const OrderModel& o) { return o.isUploaded; });
        },
        10000))
        << "Ok starts the upload of unsent orders";

    // With all orders uploaded, the same page now closes the shift.
    click(page->closeButton()->tap());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
}

TEST_F(ShiftTest, ASuccessfulCloseEmptiesTheOrdersInOneWriteAndLeavesOnlyTheAccessScreen)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    auto* page = closePage([] {
        // cashier id 0 is expected back as closed_by in the request body.
        Pref::setInt(PrefKeys::current_cashier_id, 0);
        // Fifty orders are stored so that an emptying done by deleting one by one would leave a
        // visibly larger file than the truncation does.
        for (int i = 0; i < 50; ++i) {
            NuskBoxes::getOrders().add(test::orderOf(100000 + i, {{"cash", 100000 + i}}));
        }
    });
    // The close page sits on the report, which is under it.
    EXPECT_EQ(pageNames(), (QStringList {"ReportPage", "CloseShiftPage"}));
    typeSlowly(QStringLiteral("250"));
    click(page->closeButton()->tap());
    settle();

    // The close removes both pages and leaves only the access screen.
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_NE(accessPage()->view()->findChild<AccessLevel*>(), nullptr);
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
    // 64 bytes is a bound well under what fifty records would leave behind.
    EXPECT_LT(ordersFileSize(dataFolder()), 64u)
        << "the box file is cut, not filled with deletions";
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
    // The opener and the starting amount are reset to "" and 0, not removed: the defaults "x" and
    // -1 would come back if they were missing.
    EXPECT_EQ(Pref::getString(PrefKeys::currentShiftOpenedByWhom, "x"), "");
    EXPECT_EQ(Pref::getInt(PrefKeys::currentShiftStartedAmount, -1), 0);

    ASSERT_EQ(backend.posts.size(), 1u);
    // 41 is the shift key seeded by closePage.
    EXPECT_EQ(backend.posts[0].path, "/shifts/41/close");
    // closed_at is the fake clock's time in "yyyy-MM-dd HH:mm:ss". The 250 typed is sent as 25000
    // hundredths.
    EXPECT_EQ(backend.posts[0].body,
        (Json {{"closed_at", clock.now().toString("yyyy-MM-dd HH:mm:ss").toStdString()},
            {"closed_by", 0}, {"actual_cash_amount", 25000}}));

    // The next accepted PIN for a report leads to the starting-cash keypad.
    click(accessPage()->view()->findChild<AccessLevel*>()->button(AccessLevelEnum::z));
    // With the shift closed, a report PIN also leads to the starting-cash keypad rather than a
    // report.
    type(QString::fromStdString(accessPin()));
    EXPECT_NE(accessPage()->view()->findChild<OpenShiftLevel*>(), nullptr);
}

TEST_F(ShiftTest, BackIsUnavailableWhileTheCloseRequestRunsAndTheShiftClosesOnce)
{
    // Like the opening test: the request is held so the busy layer and the hidden Back can be
    // checked in each language.
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        test::RecordingBackend backend;
        backend.held.emplace();
        ScopedApiBackend scoped(backend);
        auto* page = closePage(
            [] {
                NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
            },
            language);
        // Captured before the tap, while the back button is still visible.
        const QPoint back = centreOf(page, page->backButton());
        typeSlowly(QStringLiteral("9"));
        click(page->closeButton()->tap());
        settle();
        ASSERT_EQ(backend.posts.size(), 1u);
        EXPECT_TRUE(page->showsBusyLayer());
        EXPECT_FALSE(page->backButton()->isVisible()) << "no way back while the back office acts";
        shoot(QStringLiteral("closing"), language);
        tapAt(page, back);
        // The close page is still on top after the blind tap.
        EXPECT_EQ(top<CloseShiftPage>(), page);

        backend.held->complete(ResponseModel::successReply());
        ASSERT_TRUE(
            test::waitUntil([&] { return pageNames() == QStringList {"AccessLevelPage"}; }));
        // Completing the held reply empties the orders and records the close, with no second
        // request.
        EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        EXPECT_EQ(backend.posts.size(), 1u);
        stop();
    }
}

TEST_F(ShiftTest, AStorageErrorAfterTheCloseReplyIsToldAndTheRetryFinishesWithoutASecondClose)
{
    // The retry routes are: on the page through Ok, by leaving to the access screen, after a
    // restart, and through a later close page.
    enum class Again { onThePage, onTheAccessScreen, afterRestart, onALaterClosePage };
    const struct {
        const char* name;
        std::function<void(test::FaultyBoxFiles&)> arm;
        Again again;
        // Only the last case sets this: its record write succeeds but the orders file cannot be
        // emptied.
        bool shiftClosedMeanwhile; // the shift's record went, the emptying of the sales failed
    } cases[] = {
        {"the shift's record, again on the access screen after Back",
            [](test::FaultyBoxFiles& f) {
                // The record of the close fails while the note of the back office's close is
                // stored.
                failPrefsWrites(f, Failing::records, PrefKeys::back_office_closed_shift);
            },
            Again::onTheAccessScreen, false},
        {"every write, still failing on the access screen, again on a later close page",
            [](test::FaultyBoxFiles& f) {
                // Both the record and the note fail. The access screen therefore has nothing to
                // finish, and the close is completed from a later page.
                failPrefsWrites(f, Failing::both, PrefKeys::back_office_closed_shift);
            },
            Again::onALaterClosePage, false},
        {"the shift's record, again after a restart",
            [](test::FaultyBoxFiles& f) {
                failPrefsWrites(f, Failing::records, PrefKeys::back_office_closed_shift);
            },
            Again::afterRestart, false},
        {"the emptying of the sales, again on the page",
            [](test::FaultyBoxFiles& f) { f.files->fail.truncate = 1; }, Again::onThePage, true},
    };
    for (const auto& c : cases) {
        for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
            SCOPED_TRACE(
                std::string(c.name) + (language == LanguageProvider::uzbek ? " uz" : " ru"));
            test::RecordingBackend backend;
            ScopedApiBackend scoped(backend);
            test::FaultyBoxFiles faulty;
            auto* page = closePage(
                [] {
                    NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
                },
                language);
            ASSERT_NE(page, nullptr);
            typeSlowly(QStringLiteral("9"));
            c.arm(faulty);
            click(page->closeButton()->tap());
            settle();
            // The page must end on the failure message, not stay behind its busy layer.
            ASSERT_TRUE(page->showsFailure()) << "the error, not a busy card for good";
            EXPECT_FALSE(page->showsBusyLayer());
            EXPECT_EQ(page->failureMessage()->text(),
                notSavedText(language, "Smena yopildi, lekin kassada saqlanmadi: ",
                    "Смена закрыта, но не сохранена на кассе: "));
            // Either the shift is still whole or it is closed with its sales still kept: never
            // open without them.
            EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
            EXPECT_EQ(Pref::getBool(PrefKeys::shift_opened), !c.shiftClosedMeanwhile);
            EXPECT_TRUE(page->backButton()->isVisible());
            if (&c == &cases[0]) {
                shoot(QStringLiteral("close_storage_failed"), language);
            }

            // ASSERT inside a lambda returns only from the lambda, so a wrong page list here fails
            // the test but the code after the call still runs.
            const auto backToTheAccessScreen = [&] {
                click(page->backButton()->button());
                settle();
                ASSERT_EQ(pageNames(), QStringList {"ReportPage"});
                // The report's own back button leads from the report to the access screen.
                click(top<ReportPage>()->backToButton());
                settle();
                ASSERT_EQ(pageNames(), QStringList {"AccessLevelPage"});
            };
            // Both fault kinds are cleared: the prefs predicate and the truncation failure.
            const auto disarm = [&] {
                faulty.files->failWrite = {};
                faulty.files->fail = {};
            };
            switch (c.again) {
            case Again::onThePage:
                // Ok dismisses the message; the second close tap finishes the close.
                disarm();
                click(page->okButton()->tap());
                click(page->closeButton()->tap());
                settle();
                break;
            case Again::onTheAccessScreen:
                // It records the close as it opens.
                disarm();
                backToTheAccessScreen();
                break;
            case Again::afterRestart:
                // Disarmed before the restart, so the start-up can write the record.
                disarm();
                relaunch();
                break;
            case Again::onALaterClosePage:
                // Still armed here, so the access screen cannot record the close as it opens.
                backToTheAccessScreen();
                EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened)) << "still not recorded";
                // With the close not recorded, the shift still counts as open but selling is not
                // offered.
                expectNoSelling();
                disarm();
                page = toClosePage();
                ASSERT_NE(page, nullptr);
                // No amount is typed on the later close page; it only needs the tap.
                click(page->closeButton()->tap());
                settle();
                break;
            }
            EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
            EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
            EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
            EXPECT_FALSE(Pref::getBool(PrefKeys::back_office_closed_shift))
                << "nothing left to finish";
            // Every route finishes the close locally without a second back-office close.
            EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 1u)
                << "the back office closed the shift once";
            // After the close, selling leads to the starting-cash keypad again.
            expectNoSelling();
            stop();
        }
    }
}

TEST_F(ShiftTest, ARefusedNoteOfTheCloseAsksTheBackOfficeNothingAndTheNextTapAsksOnce)
{
    for (const int language : {LanguageProvider::uzbek, LanguageProvider::russian}) {
        SCOPED_TRACE(language == LanguageProvider::uzbek ? "uz" : "ru");
        test::RecordingBackend backend;
        ScopedApiBackend scoped(backend);
        test::FaultyBoxFiles faulty;
        auto* page = closePage(
            [] {
                NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
            },
            language);
        ASSERT_NE(page, nullptr);
        typeSlowly(QStringLiteral("9"));
        // Only the note written before the close request is refused.
        failPrefsWriteOf(faulty, PrefKeys::back_office_asked_to_close_shift);
        click(page->closeButton()->tap());
        settle();
        // The refusal comes before the request, so the back office is never asked.
        EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 0u) << "nothing asked";
        ASSERT_TRUE(page->showsFailure());
        EXPECT_EQ(page->failureMessage()->text(),
            notSavedText(language, "Smena yopilmadi: ", "Смена не закрыта: "));
        // Both the shift and its order stay as they were.
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened)) << "the shift stays open";
        EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);

        faulty.files->failWrite = {};
        // After disarming, Ok then close sends the single request and records the close.
        click(page->okButton()->tap());
        click(page->closeButton()->tap());
        settle();
        EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
        EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 1u);
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        stop();
    }
}

// The disk fills just after the note of the request: the back office's answer, the record of
// the close and the emptying of the sales are all refused. The note stays, so the restart on
// the freed disk records the close without asking the back office again.
TEST_F(ShiftTest, ACloseWhoseAnswerCannotBeStoredIsRecordedAfterARestartWithoutAskingAgain)
{
    // Single run in Uzbek: the disk fills right after the note, and the close is finished by a
    // restart.
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    test::FaultyBoxFiles faulty;
    auto* page = closePage([] { NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}})); });
    ASSERT_NE(page, nullptr);
    typeSlowly(QStringLiteral("9"));
    // Shared through the pointer because the predicate is copied. The write holding the note sets
    // it and passes; every write after that fails with no space.
    auto noted = std::make_shared<bool>(false);
    // Failed writes report no space on the device instead of the injected kind used elsewhere.
    faulty.files->failWith = std::errc::no_space_on_device;
    faulty.files->failWrite
        = [noted](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
              if (*noted) {
                  return true;
              }
              *noted = test::FaultyBoxFiles::ofBox(file, "prefs")
                  && test::FaultyBoxFiles::holds(bytes, PrefKeys::back_office_asked_to_close_shift);
              return false;
          };
    click(page->closeButton()->tap());
    settle();
    ASSERT_TRUE(page->showsFailure());
    EXPECT_TRUE(page->failureMessage()->text().startsWith(
        QStringLiteral("Smena yopildi, lekin kassada saqlanmadi: ")));
    // The request went out once, with the note stored before it.
    EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 1u);
    // The answer and the record could not be stored, so the shift still reads as open.
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened)) << "nothing recorded yet";

    faulty.files->failWrite = {};
    // Writes succeed again. The start-up sees the stored note and records the close from it.
    relaunch();
    EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
    EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened)) << "the restart records the close";
    EXPECT_TRUE(NuskBoxes::getOrders().isEmpty());
    EXPECT_FALSE(Pref::getBool(PrefKeys::back_office_asked_to_close_shift));
    // The close is recorded at start-up without a second request.
    EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 1u) << "the back office is not asked again";
    expectNoSelling();
}

// Refused by the back office after its note: the note goes, and a note that cannot go counts
// as gone until the till starts again, so the next tap asks again.
TEST_F(ShiftTest, ACloseTheBackOfficeRefusedIsAskedAgainAlsoWhenItsNoteCannotGo)
{
    // Same shape as the opening test with a stored note, here for the close and its note key.
    for (const bool noteStays : {false, true}) {
        SCOPED_TRACE(noteStays ? "the note's clearing refused" : "the note cleared");
        test::RecordingBackend backend;
        backend.reply = test::RecordingBackend::failure("Smena topilmadi");
        ScopedApiBackend scoped(backend);
        test::FaultyBoxFiles faulty;
        auto* page = closePage([] {
            NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}}));
        });
        ASSERT_NE(page, nullptr);
        typeSlowly(QStringLiteral("9"));
        if (noteStays) {
            // The first note write (before the request) passes and the second (its clearing)
            // fails, as the count reaches 2.
            auto notes = std::make_shared<int>(0);
            faulty.files->failWrite
                = [notes](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                      return test::FaultyBoxFiles::ofBox(file, "prefs")
                          && test::FaultyBoxFiles::holds(
                              bytes, PrefKeys::back_office_asked_to_close_shift)
                          && ++*notes == 2;
                  };
        }
        click(page->closeButton()->tap());
        settle();
        EXPECT_EQ(page->failureMessage()->text(), QStringLiteral("Smena topilmadi"));
        // The note is still stored only when its clearing was refused.
        EXPECT_EQ(Pref::getBool(PrefKeys::back_office_asked_to_close_shift), noteStays);
        EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
        faulty.files->failWrite = {};
        // The retry is accepted; Ok and close again send the second request.
        backend.reply = ResponseModel::successReply();
        click(page->okButton()->tap());
        click(page->closeButton()->tap());
        settle();
        EXPECT_EQ(pageNames(), QStringList {"AccessLevelPage"});
        EXPECT_EQ(postsTo(backend, "/shifts/41/close"), 2u);
        EXPECT_FALSE(Pref::getBool(PrefKeys::shift_opened));
        // The accepted retry removes the note whether or not the first clearing failed.
        EXPECT_FALSE(Pref::getBool(PrefKeys::back_office_asked_to_close_shift));
        stop();
    }
}

TEST_F(ShiftTest, AFailedCloseShowsTheMessageAndOkReturnsToTheKeypad)
{
    test::RecordingBackend backend;
    ScopedApiBackend scoped(backend);
    // The failure reply is set after closePage, so the close request is the first one it meets.
    auto* page = closePage([] { NuskBoxes::getOrders().add(test::orderOf(100, {{"cash", 100}})); });
    backend.reply = test::RecordingBackend::failure("Smena topilmadi");
    typeSlowly(QStringLiteral("9"));
    click(page->closeButton()->tap());
    // The refusal is shown without a settle.
    ASSERT_TRUE(page->showsFailure());
    EXPECT_EQ(page->failureMessage()->text(), QStringLiteral("Smena topilmadi"));
    EXPECT_EQ(NuskBoxes::getOrders().length(), 1u);
    EXPECT_TRUE(Pref::getBool(PrefKeys::shift_opened));
    click(page->okButton()->tap());
    EXPECT_FALSE(page->showsFailure());
    // Ok clears the message and keeps the typed 9.
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("9"));
    // Ok after a refusal does not resend.
    EXPECT_EQ(backend.posts.size(), 1u) << "Ok after a refused reply sends nothing";

    // Back from the close page leads to the report under it.
    click(page->backButton()->button());
    settle();
    EXPECT_EQ(pageNames(), QStringList {"ReportPage"});
}

// A barcode scanned on either cash keypad is no cash: its digits come with their Enter within a
// few milliseconds of each other, as no hand types them, and the amount shows again what it
// showed before them. Digits typed by hand and a stray Enter keep what was typed.
TEST_F(ShiftTest, AScannedCodeIsNoCashOnTheStartingOrTheCountedCashKeypad)
{
    start(LanguageProvider::uzbek);
    // The starting-cash keypad first, then the close page in a new window.
    auto* keypad = openKeypad();
    ASSERT_NE(keypad, nullptr);
    type(QStringLiteral("5"));
    settle();
    // A burst of digits and Enter with 3 as the last argument. The returned stamp is carried on
    // with 1000 added, so each later burst starts after it.
    quint64 stamp = test::typeCodeAt(window.get(), QStringLiteral("4780001000024"), 100000, 3);
    settle();
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("5 uzs"))
        << "the starting cash kept";
    // The same call with 200 as the last argument, as a hand types: the digits are appended to 5.
    stamp = test::typeCodeAt(window.get(), QStringLiteral("12"), stamp + 1000, 200);
    settle();
    EXPECT_EQ(keypad->display()->shownAmount(), QStringLiteral("512 uzs")) << "typed by hand";
    EXPECT_TRUE(keypad->showsKeys()) << "Enter opens nothing";
    click(accessPage()->backButton()->button());
    // The window is destroyed and its events drained before closePage starts a new one.
    window.reset();
    drainEvents();

    auto* page = closePage();
    ASSERT_NE(page, nullptr);
    // The close keypad has the press guard, so the first digit goes through typeSlowly.
    typeSlowly(QStringLiteral("7"));
    settle();
    stamp = test::typeCodeAt(window.get(), QStringLiteral("4601"), stamp + 1000, 3);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("7")) << "the counted cash kept";
    // Moves past the guard so the hand-typed 3 after the 7 is not dropped.
    clock.advance(ShiftKeyboardWidget::kGuardMs);
    stamp = test::typeCodeAt(window.get(), QStringLiteral("3"), stamp + 1000, 200);
    settle();
    // 7 then 3 is "73"; the burst of 4601 was not added.
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("73")) << "typed by hand";
    EXPECT_EQ(top<CloseShiftPage>(), page) << "Enter closes nothing";
}

TEST_F(ShiftTest, TheCloseKeypadIgnoresAPressTheCashierCouldNotYetSee)
{
    // A close page with no orders seeded, used only for its keypad.
    auto* page = closePage();
    auto* keys = page->keyboard();
    settle();
    // Two presses of 5 before the keypad is drawn again: the second is within 300 ms of the
    // first and is ignored.
    QTest::mouseClick(keys->key(QStringLiteral("5")), Qt::LeftButton);
    QTest::mouseClick(keys->key(QStringLiteral("5")), Qt::LeftButton);
    // No clock advance between the two clicks, so they count as one.
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("5"));

    // 100 ms later, with the new amount drawn, a press counts.
    clock.advance(100ms);
    // 100 ms after the 5, but the amount was redrawn, so this press counts.
    QTest::keyClick(keys, Qt::Key_5, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("55"));

    // "0" on "0" changes nothing, so the keypad is not drawn anew and the guard holds.
    click(keys->key(QStringLiteral("C")));
    // C acts without the guard and leaves "0".
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("0")) << "C clears at once";
    clock.advance(300ms);
    // The 0 on 0 is accepted but draws nothing new. The guard is then counted from it, and the 7
    // 100 ms later is dropped.
    QTest::keyClick(keys, Qt::Key_0);
    settle();
    clock.advance(100ms);
    QTest::keyClick(keys, Qt::Key_7);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("0")) << "within 300 ms of the 0";
    // 300 ms after the 0, the 7 replaces it.
    clock.advance(200ms);
    QTest::keyClick(keys, Qt::Key_7);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("7"));

    // Delete and Backspace erase, also through the guard; a long press on erase clears.
    typeSlowly(QStringLiteral("123"));
    // 7 then 123 is shown grouped as "7 123".
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("7 123"));
    clock.advance(300ms);
    // Only one of these two erases counts: 7123 becomes 712.
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClick(keys, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("712"));
    clock.advance(100ms);
    // 100 ms later, after the redraw, Backspace counts again.
    QTest::keyClick(keys, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("71"));
    clock.advance(300ms);
    QTest::mousePress(keys->key(kEraseKey), Qt::LeftButton);
    // The clock passes the long-press time while the erase key is held. Clearing then arrives
    // through events, so it is polled for up to 5000 ms.
    clock.advance(std::chrono::milliseconds(AppScaleTransition::kLongPressMs));
    EXPECT_TRUE(test::waitUntil(
        [&] { return page->display()->shownAmount() == QStringLiteral("0"); }, 5000));
    QTest::mouseRelease(keys->key(kEraseKey), Qt::LeftButton);

    // A tap on the amount gives the focus back to the keypad, whose named display holds it.
    page->closeButton()->setFocus();
    click(page->display()->tap());
    EXPECT_EQ(QApplication::focusWidget(), page->display());
    clock.advance(300ms);
    // On a "0" amount the typed 5 replaces it, as in the first test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    settle();
    EXPECT_EQ(page->display()->shownAmount(), QStringLiteral("5"));
}

} // namespace
} // namespace zorv
