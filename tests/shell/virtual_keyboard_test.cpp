/*
 * Drives the on-screen keyboard and its single keys under a manual clock, so key repeat can be
 * checked to the millisecond. The fixture opens a preferences box in a temporary folder and turns
 * the virtual_keyboard setting on. show() then builds the keyboard in a 1280-wide window, with
 * callbacks that record each reported character or special key with the clock's time. Tests press
 * keys with QTest, move time with advanceBy or advanceTo, and compare the recorded reports; each
 * show() replaces the window and the keyboard in it.
 */
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "features/common/presentation/widgets/virtual_keyboard/macbook_key.h"

#include "store/nusk.h"
#include "support/temp_dir.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace zorv {
namespace {

using Key = VirtualKeyboardNotCharKeyEnum;

class VirtualKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any keyboard is built; the pixel heights the layout test expects (39 per row,
        // 210 in all) are measured at this configuration.
        SizeConfig::init(1280, 1024);
        // Every Pref call in the tests reads and writes this box, kept under the fixture's own
        // temporary folder so settings do not carry from one test to the next.
        store::Nusk().openBox<store::Value>("prefs", dir_.path() / "prefs");
        setSetting(true);
    }

    void TearDown() override
    {
        window_.reset();
        store::Nusk().close();
    }

    static void setSetting(bool on) { Pref::setBool(PrefKeys::virtual_keyboard, on); }

    // A keyboard recording what it reports, in a window of the design width.
    AppVirtualKeyboard* show()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(1280, 400);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        keyboard_ = new AppVirtualKeyboard(
            [this](const QString& text) {
                chars_.push_back({now(), text});
            },
            [this](Key key) {
                specials_.push_back({now(), key});
            });
        column->addWidget(keyboard_, 0, Qt::AlignTop);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return keyboard_;
    }

    // Keys carry object names of the form "key " plus their text: "key 7", "key delete", or for
    // the space bar "key " followed by one space.
    SingleCharKey* key(const QString& text) const
    {
        return keyboard_->findChild<SingleCharKey*>(QStringLiteral("key ") + text);
    }

    // Reports carry the clock's time since the test began.
    qint64 now() const { return clock_.monotonic().count(); }
    void advanceTo(qint64 ms)
    {
        // Moves the clock to an absolute time since the test began by advancing it by the
        // difference; at 0, advanceTo(950) advances 950 ms.
        clock_.advance(std::chrono::milliseconds(ms) - clock_.monotonic());
    }
    void advanceBy(qint64 ms) { clock_.advance(std::chrono::milliseconds(ms)); }

    test::TempDir dir_;
    ManualClock clock_;
    // Declared after clock_, so it is built around a clock that already exists; while it lives,
    // the keyboard's timing follows clock_ rather than real time.
    ScopedClock scopedClock_ {clock_};
    std::unique_ptr<QWidget> window_;
    AppVirtualKeyboard* keyboard_ = nullptr;
    std::vector<std::pair<qint64, QString>> chars_;
    std::vector<std::pair<qint64, Key>> specials_;
};

TEST_F(VirtualKeyboardTest, TakesNoRoomWhileTheSettingIsOffOrAbsent)
{
    // The first pass clears the whole prefs box so the setting is absent, and the second stores it
    // as false; each builds a fresh window and expects a 0x0 keyboard with no keys.
    for (bool absent : {true, false}) {
        if (absent)
            store::Nusk().box<store::Value>("prefs").clear();
        else
            setSetting(false);
        AppVirtualKeyboard* keyboard = show();
        EXPECT_EQ(keyboard->size(), QSize(0, 0)) << absent;
        EXPECT_TRUE(keyboard->findChildren<MacbookKey*>().isEmpty()) << absent;
    }
}

TEST_F(VirtualKeyboardTest, LaysOutFiveRowsOfEqualHeightAcrossTheWidth)
{
    AppVirtualKeyboard* keyboard = show();
    EXPECT_EQ(keyboard->height(), 210);
    // rows() holds the digit row and the three letter rows; the fifth row, with space, delete and
    // return, is reached through the space key's parent.
    ASSERT_EQ(keyboard->rows().size(), 4);

    QStringList digits;
    for (SingleCharKey* k : keyboard->rows()[0]->keys())
        digits << k->text();
    EXPECT_EQ(digits.join(""), "1234567890");

    QString letters;
    for (int row = 1; row < 4; ++row)
        for (SingleCharKey* k : keyboard->rows()[row]->keys())
            letters += k->text();
    EXPECT_EQ(keyboard->rows()[1]->keys().size(), 10);
    EXPECT_EQ(letters.size(), 26);
    EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), 26);
    for (QChar c : letters)
        EXPECT_TRUE(c.isUpper()) << c.toLatin1();

    for (QWidget* row : {static_cast<QWidget*>(keyboard->rows()[0]),
             static_cast<QWidget*>(keyboard->rows()[3]), keyboard->spaceKey()->parentWidget()}) {
        EXPECT_EQ(row->height(), 39);
        EXPECT_EQ(row->width(), keyboard->width());
    }
    EXPECT_GT(keyboard->rows()[3]->keys()[0]->width(), keyboard->rows()[0]->keys()[0]->width());
    // Space is about twice delete and twice return, within one pixel for integer rounding of the
    // widths.
    EXPECT_NEAR(keyboard->spaceKey()->width(), 2 * keyboard->deleteKey()->width(), 1);
    EXPECT_NEAR(keyboard->spaceKey()->width(), 2 * keyboard->returnKey()->width(), 1);
    EXPECT_EQ(keyboard->spaceKey()->focusPolicy(), Qt::NoFocus);
}

TEST_F(VirtualKeyboardTest, TapsReportTheirKeyOnce)
{
    struct Case {
        QString key;
        std::vector<QString> chars;
        std::vector<Key> specials;
    };
    const std::vector<Case> cases {
        {"7", {"7"}, {}},
        {"Q", {"Q"}, {}},
        {" ", {" "}, {}},
        {"delete", {}, {Key::delete_}},
        {"return", {}, {Key::returnN}},
    };
    show();
    for (const Case& c : cases) {
        chars_.clear();
        specials_.clear();
        QTest::mousePress(key(c.key), Qt::LeftButton);
        // 150 ms is well under the 400 ms first repeat, so a single report is expected; the 1000
        // ms after release would show any late one.
        advanceBy(150);
        QTest::mouseRelease(key(c.key), Qt::LeftButton);
        advanceBy(1000);
        std::vector<QString> chars;
        for (const auto& [at, text] : chars_)
            chars.push_back(text);
        std::vector<Key> specials;
        for (const auto& [at, k] : specials_)
            specials.push_back(k);
        EXPECT_EQ(chars, c.chars) << c.key.toStdString();
        EXPECT_EQ(specials, c.specials) << c.key.toStdString();
    }
}

TEST_F(VirtualKeyboardTest, HeldKeyRepeatsAfter400msThenEvery100msUntilReleased)
{
    show();
    QTest::mousePress(key("delete"), Qt::LeftButton);
    // Held from 0 to 950 ms, the key reports on the press, repeats first at 400 and then every 100
    // ms up to 900. The repeat at 1000 never comes because the release at 950 stops it.
    advanceTo(950);
    QTest::mouseRelease(key("delete"), Qt::LeftButton);
    advanceBy(2000);
    std::vector<qint64> at;
    for (const auto& [t, k] : specials_) {
        at.push_back(t);
        EXPECT_EQ(k, Key::delete_);
    }
    EXPECT_EQ(at, (std::vector<qint64> {0, 400, 500, 600, 700, 800, 900}));
}

TEST_F(VirtualKeyboardTest, KeyReleasedJustBeforeTheFirstRepeatFiresOnce)
{
    show();
    QTest::mousePress(key("A"), Qt::LeftButton);
    // Released one millisecond before the 400 ms repeat, so only the press report counts.
    advanceTo(399);
    QTest::mouseRelease(key("A"), Qt::LeftButton);
    advanceBy(1000);
    EXPECT_EQ(chars_.size(), 1u);
}

TEST_F(VirtualKeyboardTest, RepeatStopsWhenThePressEndsWithoutARelease)
{
    struct Case {
        const char* what;
        std::function<void(AppVirtualKeyboard*)> end;
    };
    const std::vector<Case> cases {
        {"keyboard removed", [](AppVirtualKeyboard* keyboard) { delete keyboard; }},
        {"keyboard hidden", [](AppVirtualKeyboard* keyboard) { keyboard->hide(); }},
        {"mouse grab lost",
            [](AppVirtualKeyboard* keyboard) {
                // Delivered straight to the M key, as happens when another widget takes the mouse
                // grab while the press is held.
                QEvent ungrab(QEvent::UngrabMouse);
                QCoreApplication::sendEvent(keyboard->findChild<SingleCharKey*>("key M"), &ungrab);
            }},
    };
    for (const Case& c : cases) {
        show();
        chars_.clear();
        QTest::mousePress(key("M"), Qt::LeftButton);
        // The clock keeps running across cases, so the 450 ms are added to now(); by then the
        // press report and the 400 ms repeat give exactly two.
        advanceTo(now() + 450);
        const auto before = chars_.size();
        c.end(keyboard_);
        advanceBy(1000);
        EXPECT_EQ(before, 2u) << c.what;
        EXPECT_EQ(chars_.size(), before) << c.what;
    }
}

// An action that throws, at once or on a repeat, is reported as every escaped error of
// asynchronous work is, and the key stops repeating.
TEST_F(VirtualKeyboardTest, AnErrorOfAKeysActionIsReportedAndEndsItsRepeat)
{
    // The throw comes on the first call (the press), the second (the 400 ms repeat) or the fourth
    // (the 600 ms repeat). Held for 1000 ms, the key would otherwise be called seven times: at 0,
    // at 400, then every 100 ms up to 900.
    for (const int failingCall : {1, 2, 4}) {
        test::CapturedAsyncErrors errors;
        int calls = 0;
        auto key = std::make_unique<MacbookKey>(new QLabel(QStringLiteral("7")), [&] {
            if (++calls == failingCall)
                throw std::runtime_error("key failed");
        });
        key->resize(60, 39);
        key->show();
        QTest::mousePress(key.get(), Qt::LeftButton);
        advanceBy(1000);
        QTest::mouseRelease(key.get(), Qt::LeftButton);
        advanceBy(1000);
        EXPECT_EQ(errors.texts, std::vector<std::string> {"key failed"}) << failingCall;
        EXPECT_EQ(calls, failingCall) << "no call after the failing one";
    }
}

} // namespace
} // namespace zorv
