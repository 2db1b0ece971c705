// The buttons: what each shows in its states, which taps it hands on, and the
// sizes it takes.
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include "l10n/app_localizations.h"

#include "gallery.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace zorv {
namespace {

using test::GalleryStage;
using test::kScreens;

// One row of the state table: the two inputs (loading, disabled), then what the button must paint,
// whether a spinner appears, which label colour it uses and whether a release counts as a tap.
struct ButtonStateCase {
    const char* name;
    bool loading;
    bool disabled;
    QRgb background;
    bool spinner;
    QRgb labelColour; // 0 when the label is not shown
    bool taps;
};

class AppButtonStateTest : public ::testing::TestWithParam<ButtonStateCase> { };

// Each row builds the button at the first screen's sizing and puts it on a gallery stage, so the
// same button is checked both through its accessors and through the pixels it paints.
TEST_P(AppButtonStateTest, ShowsItsStateAndHandsOnTapsOnlyWhenLive)
{
    const ButtonStateCase& c = GetParam();
    test::applySizing(kScreens[0]);
    int taps = 0;
    auto* button = new AppButton({.onTap = [&] { ++taps; },
        .label = QStringLiteral("Saqlash"),
        .loading = c.loading,
        .disabled = c.disabled});
    GalleryStage stage(kScreens[0], button, 300);

    // The reported background and the painted pixel are both compared, so the test fails if the
    // property and the actual painting ever drift apart.
    EXPECT_EQ(button->background().rgba(), c.background);
    const QImage shot = stage.shotOfComponent();
    // Inside the corner radius, away from the content (the shot has a margin of 8).
    EXPECT_EQ(test::pixelAt(shot, {8 + 10, 8 + 10}).rgba(), c.background);
    // Presence is compared as a bool, so a loading row fails if there is no spinner and a
    // non-loading row fails if there is one.
    EXPECT_EQ(button->findChild<ActivityIndicator*>() != nullptr, c.spinner);
    auto* label = button->findChild<AppBaseText*>();
    // Both loading rows take this branch, so while the spinner shows, no text child may exist at
    // all.
    if (c.labelColour == 0) {
        EXPECT_EQ(label, nullptr);
    } else {
        // ASSERT rather than EXPECT, so a missing label ends the test before the next line
        // dereferences it.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->colour().rgba(), c.labelColour);
    }

    // Every state shrinks while pressed; only a live one runs its action.
    QTest::mousePress(button->tap(), Qt::LeftButton, {}, QPoint(20, 20));
    // The scale is compared exactly with 0.95, so the press animation must settle on that value;
    // if it never does, waitUntil gives up and returns false.
    EXPECT_TRUE(test::waitUntil([&] { return button->tap()->scale() == 0.95; }));
    QTest::mouseRelease(button->tap(), Qt::LeftButton, {}, QPoint(20, 20));
    // Only the Normal row expects a tap, so LoadingAndDisabled, for example, must count zero even
    // though it looks like Loading.
    EXPECT_EQ(taps, c.taps ? 1 : 0);
}

// The last argument names each instance after its row, giving names such as
// States/AppButtonStateTest.ShowsItsStateAndHandsOnTapsOnlyWhenLive/Normal.
INSTANTIATE_TEST_SUITE_P(States, AppButtonStateTest,
    ::testing::Values(
        ButtonStateCase {"Normal", false, false, 0xFF3B81F4u, false, 0xFFFFFFFFu, true},
        ButtonStateCase {"Disabled", false, true, 0xFFE0E3E6u, false, 0xFF99A0A8u, false},
        ButtonStateCase {"Loading", true, false, 0xFF3B81F4u, true, 0, false},
        ButtonStateCase {"LoadingAndDisabled", true, true, 0xFF3B81F4u, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The width checks stay the same on every screen while the expected height scales with the screen
// height; the 0.5 tolerance allows for rounding to whole pixels.
TEST(AppButton, FillsTheParentsWidthUnlessGivenOneAndIsV52High)
{
    for (const auto screen : kScreens) {
        test::applySizing(screen);
        QWidget column;
        // The fixed width and the zero margins make 400 the exact width the wide button should get
        // from the layout.
        column.setFixedWidth(400);
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* wide = new AppButton({.label = QStringLiteral("Ok")});
        auto* narrow = new AppButton({.label = QStringLiteral("Ok"), .width = 170});
        layout->addWidget(wide);
        // Left alignment stops the layout from stretching the narrow button, so its width of 170
        // can only come from the given width.
        layout->addWidget(narrow, 0, Qt::AlignLeft);
        column.show();
        EXPECT_EQ(wide->width(), 400);
        EXPECT_EQ(narrow->width(), 170);
        // 52 design units: 52 at 1024 high, 54.84 at 1080 high.
        EXPECT_NEAR(wide->height(), 52.0 * screen.height / 1024, 0.5)
            << screen.name().toStdString();
    }
}

TEST(AppButton, GivenColoursAndLabelChangesAreShown)
{
    test::applySizing(kScreens[0]);
    AppButton button({.label = QStringLiteral("A"),
        .colour = QColor(0xFF26BF56u),
        .labelColour = QColor(0xFF0D1017u)});
    // A colour passed in replaces the default blue that the state table expects.
    EXPECT_EQ(button.background().rgba(), 0xFF26BF56u);
    EXPECT_EQ(button.findChild<AppBaseText*>()->colour().rgba(), 0xFF0D1017u);
    button.setLabel(QStringLiteral("B"));
    EXPECT_EQ(button.findChild<AppBaseText*>()->text(), QStringLiteral("B"));
    button.setButtonDisabled(true);
    // Disabling after construction replaces even a custom colour with the disabled one.
    EXPECT_EQ(button.background().rgba(), AppButton::kDisabledColour);
}

TEST(AppSecondaryButton, RunsItsActionWhenPressedAndLooksDisabledWithoutOne)
{
    test::applySizing(kScreens[0]);
    int presses = 0;
    AppSecondaryButton live([&] { ++presses; }, QStringLiteral("Orqaga"));
    // The widget is given a size large enough that the click at (50, 20) lands inside it; the
    // height is taken from its own size hint.
    live.resize(200, live.sizeHint().height());
    live.show();
    QTest::mouseClick(&live, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(live.background().rgba(), AppSecondaryButton::kColour);
    EXPECT_EQ(live.labelColour().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(live.height(), 52);

    // With an empty action, the button shows the same grey pair that the Disabled row of AppButton
    // uses.
    AppSecondaryButton idle({}, QStringLiteral("Orqaga"));
    EXPECT_EQ(idle.background().rgba(), 0xFFE0E3E6u);
    EXPECT_EQ(idle.labelColour().rgba(), 0xFF99A0A8u);
}

TEST(AppDialogBackButton, ReactsToPressesOnlyWithATapAction)
{
    int taps = 0;
    AppDialogBackButton live({.onTap = [&] { ++taps; }, .size = 40});
    // No sizing is applied here, so the size of 40 given in the options is the whole expected
    // size.
    AppDialogBackButton still({.size = 40});
    for (auto* button : {&live, &still}) {
        button->show();
        EXPECT_EQ(button->size(), QSize(40, 40));
    }
    ASSERT_NE(live.tap(), nullptr);
    QTest::mouseClick(live.tap(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
    // Without an action, no tap area and no scale transition are created, so a press has nothing
    // to animate or run.
    EXPECT_EQ(still.tap(), nullptr);
    EXPECT_EQ(still.findChild<AppScaleTransition*>(), nullptr);
}

TEST(AppAddNewButton, IsABlueBox51HighWithTheLabelOnlyWhenGiven)
{
    test::applySizing(kScreens[0]);
    int taps = 0;
    AppAddNewButton bare([&] { ++taps; });
    // This one has an empty action and is never clicked; it only checks the height, the colour and
    // that the label is there.
    AppAddNewButton labelled({}, QStringLiteral("Yangi mijoz"));
    for (auto* button : {&bare, &labelled}) {
        button->show();
        EXPECT_EQ(button->box()->height(), 51);
        EXPECT_EQ(button->box()->params().colour.rgba(), 0xFF3B81F4u);
    }
    EXPECT_EQ(bare.findChild<AppBaseText*>(), nullptr);
    ASSERT_NE(labelled.findChild<AppWhiteText*>(), nullptr);
    EXPECT_EQ(labelled.findChild<AppWhiteText*>()->text(), QStringLiteral("Yangi mijoz"));
    QTest::mouseClick(&bare, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
}

TEST(AppBlackButton, IsAPillOfDesignSizeInsideItsOuterSpacing)
{
    for (const auto screen : kScreens) {
        test::applySizing(screen);
        int taps = 0;
        AppBlackButton button([&] { ++taps; }, new AppWhiteText(QStringLiteral("x")));
        button.show();
        // The pill scales against a 1280 by 1024 design, e.g. exactly 124 by 56 on a 1280 by 1024
        // screen, while its offset stays 50 on every screen.
        EXPECT_NEAR(button.pill()->width(), 124.0 * screen.width / 1280, 0.5);
        EXPECT_NEAR(button.pill()->height(), 56.0 * screen.height / 1024, 0.5);
        EXPECT_EQ(button.pill()->mapTo(&button, QPoint(0, 0)), QPoint(50, 50));
        // A click at (60, 60) falls 10 pixels inside the pill, past the outer spacing.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(60, 60));
        EXPECT_EQ(taps, 1);
    }
}

TEST(AppBackButton, TakesNoRoomWhenHiddenAndSpeaksTheCurrentLanguage)
{
    test::applySizing(kScreens[0]);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* hidden = new AppBackButton({}, false);
    auto* after = new QLabel(QStringLiteral("x"));
    layout->addWidget(hidden);
    layout->addWidget(after);
    // The stretch takes up the spare width, so the label sits at x 0 only if the hidden button
    // takes no width.
    layout->addStretch();
    row.show();
    EXPECT_EQ(hidden->size(), QSize(0, 0));
    EXPECT_EQ(after->x(), 0);
    EXPECT_EQ(hidden->button(), nullptr);

    // Each button is built after its language is set, and its white label must match that
    // language's word.
    const AppLocalizationsUz uz;
    const AppLocalizationsRu ru;
    const std::pair<const AppLocalizations*, QString> languages[]
        = {{&uz, QStringLiteral("Orqaga")}, {&ru, QStringLiteral("Назад")}};
    for (const auto& [language, label] : languages) {
        setCurrentLocalizations(language);
        int taps = 0;
        AppBackButton shown([&] { ++taps; }, true);
        shown.show();
        ASSERT_NE(shown.button(), nullptr);
        EXPECT_EQ(shown.findChild<AppWhiteText*>()->text(), label);
        QTest::mouseClick(shown.button(), Qt::LeftButton, {}, QPoint(60, 60));
        EXPECT_EQ(taps, 1);
    }
    // Clearing the language keeps later tests from inheriting the Russian setting.
    setCurrentLocalizations(nullptr);
}

TEST(CancelButton, IsA20SquareThatTaps)
{
    int taps = 0;
    CancelButton button({.onTap = [&] { ++taps; }});
    button.show();
    // No sizing is applied, so the 20 by 20 size holds as given.
    EXPECT_EQ(button.size(), QSize(20, 20));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace zorv
