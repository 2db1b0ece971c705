// Pictures of the shared components at both window sizes, in their states,
// with the facts a cashier relies on checked on the pixels.
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_copyright_widget.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_highlighter.h"
#include "features/common/presentation/widgets/app_indicator_container.h"
#include "features/common/presentation/widgets/app_info_circle.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include "l10n/app_localizations.h"

#include "gallery.h"
#include "utils/time/manual_clock.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace zorv {
namespace {

using test::GalleryStage;
using test::kScreens;
using test::ScreenSize;

// Joins the exhibit or state name and the screen's name into "common_<what>_<screen>", so each
// picture is saved once per screen size under its own file name.
QString shotName(const QString& what, ScreenSize screen)
{
    return QStringLiteral("common_%1_%2").arg(what, screen.name());
}

// One gallery entry: a factory for a fresh component, the width the stage lays it out at, and
// whether a second picture with its tappable parts held down is taken.
struct Exhibit {
    const char* name;
    // Called once per screen in RendersTheKit, so each screen size gets a newly built widget tree
    // and none is shared between sizes.
    std::function<QWidget*()> make;
    int width; // -1: its own
    // Only small_buttons sets this; every other exhibit keeps the default and gets one picture per
    // screen.
    bool pressable = false;
};

// Holds every tappable element of the component down at once.
void pressAll(QWidget* component)
{
    // Each AppScaleTransition under the component is treated as a tappable element and gets a
    // left-button press at its own centre. No release is sent, so all of them stay held for the
    // picture taken next.
    for (auto* tap : component->findChildren<AppScaleTransition*>()) {
        // The centre is taken in the element's own coordinates, and the global position is mapped
        // from that same point so the two agree.
        const QPointF at = QRectF(tap->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tap->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press at once, before pressAll returns, so the next shot already
        // shows its effect.
        QCoreApplication::sendEvent(tap, &press);
    }
}

// Stacks the widgets top to bottom with 12 between them and no outer margin. The layout makes the
// returned box their parent.
QWidget* column(std::initializer_list<QWidget*> children)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (auto* child : children) {
        layout->addWidget(child);
    }
    return box;
}

const Exhibit kExhibits[] = {
    {"texts",
        [] {
            return column({new AppBlackText(QStringLiteral("AppBlackText — Ma'lumotlar")),
                new AppPrimaryText(QStringLiteral("AppPrimaryText — Информация")),
                new AppText2F3641(QStringLiteral("AppText2F3641 — Korxona")),
                new AppText636C79(QStringLiteral("AppText636C79 — Версия программы")),
                new AppText99A0A8(QStringLiteral("AppText99A0A8 — tanlang")),
                new AppBlackText(QStringLiteral("Bold 24 — Bu mahsulot omborda qolmagan"),
                    {.weight = 700, .size = 24}),
                new AppBlackText(QStringLiteral("Ushbu shtrix-kodli mahsulot mavjud emas, "
                                                "bir qatorga sig'maydigan uzun matn"),
                    {.maxLines = 1, .overflow = TextOverflow::ellipsis}),
                new MandatoryText(QStringLiteral("Telefon raqami"), true),
                new MandatoryText(QStringLiteral("Izoh"), false), new AppCopyrightWidget});
        },
        420},
    {"white_text",
        [] {
            // The white text sits on a coloured, padded container so it has something to show
            // against; width -1 lets the container take its own size.
            return new AppContainer(new AppWhiteText(QStringLiteral("AppWhiteText — Jo'natish")),
                {.colour = QColor(0xFF2B5278u), .padding = QMargins(16, 8, 16, 8)});
        },
        -1},
    {"dividers",
        [] {
            // Each divider kind is shown once with its default colour and once with a colour
            // passed in.
            return column({new AppDivider, new AppDottedDivider,
                new AppDivider(QColor(0xFF3B81F4u)), new AppDottedDivider(QColor(0xFF636C79u))});
        },
        420},
    {"pictures",
        [] {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(24);
            // The logo is given 242 as its width and framed in the same colour used behind the
            // white text; its height follows the picture, as the logo tests check.
            auto* logo = new AppContainer(new LogoWidget(242),
                {.colour = QColor(0xFF2B5278u), .padding = QMargins(16, 16, 16, 16)});
            layout->addWidget(logo);
            layout->addWidget(new AppInfoCircle);
            // 3 is a count that fits the badge and 128 one the badge must shrink to fit.
            layout->addWidget(new BadgeCircleWidget(3));
            layout->addWidget(new BadgeCircleWidget(128));
            layout->addWidget(new AppIndicatorContainer);
            return row;
        },
        -1},
    {"small_buttons",
        [] {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(24);
            layout->addWidget(new CancelButton);
            // Every look option of CancelButton is set here, next to the default one before it.
            layout->addWidget(new CancelButton({.colour = QColor(0xFFFFFFFFu),
                .radius = 10,
                .barColour = QColor(0xFF3B81F4u),
                .barLength = 10}));
            layout->addWidget(new AppDialogBackButton({.size = 40}));
            // The first back button keeps its default look at size 40; the second has an action, a
            // smaller size and its own colours.
            layout->addWidget(new AppDialogBackButton({.onTap = [] {},
                .size = 36,
                .background = QColor(0xFF636C79u),
                .arrow = Qt::white}));
            // The add-new button without and with a label.
            layout->addWidget(new AppAddNewButton({}));
            layout->addWidget(new AppAddNewButton({}, QStringLiteral("Yangi mijoz")));
            layout->addWidget(
                new AppBlackButton({}, new AppWhiteText(QStringLiteral("Orqaga")), QMargins()));
            return row;
        },
        -1, true},
};

// Parameterised over every entry of kScreens; the instantiation at the end names each run after
// its screen.
class CommonGallery : public ::testing::TestWithParam<ScreenSize> { };

TEST_P(CommonGallery, RendersTheKit)
{
    const ScreenSize screen = GetParam();
    for (const Exhibit& exhibit : kExhibits) {
        // Sizing is applied again before each exhibit, ahead of make(), so every component is
        // built under this screen's sizing.
        test::applySizing(screen);
        GalleryStage stage(screen, exhibit.make(), exhibit.width);
        const QImage shot = stage.shotOfComponent();
        // A null shot fails with the exhibit's name, but the loop goes on and still saves it.
        EXPECT_FALSE(shot.isNull()) << exhibit.name;
        test::saveToGallery(shot, shotName(QString::fromLatin1(exhibit.name), screen));
        // The pressed picture comes from the same stage after pressAll, so it differs from the
        // first only by the held presses.
        if (exhibit.pressable) {
            pressAll(stage.component());
            test::saveToGallery(stage.shotOfComponent(),
                shotName(QString::fromLatin1(exhibit.name) + QStringLiteral("_pressed"), screen));
        }
    }
}

// One row of the button table: the two flags passed to AppButton, whether a press is held during
// the shot, and the colour expected inside the button.
struct ButtonState {
    const char* name;
    bool loading;
    bool disabled;
    bool pressed;
    QRgb background;
};

TEST_P(CommonGallery, PrimaryButtonInEachStateAndPressedShrinksFromItsEdges)
{
    const ScreenSize screen = GetParam();
    // Disabled rows expect a second colour, but loading_disabled expects the normal one, so
    // loading decides the colour over disabled. Both pressed rows, disabled_pressed included,
    // expect the button to shrink.
    const ButtonState states[] = {{"normal", false, false, false, 0xFF3B81F4u},
        {"pressed", false, false, true, 0xFF3B81F4u}, {"disabled", false, true, false, 0xFFE0E3E6u},
        {"disabled_pressed", false, true, true, 0xFFE0E3E6u},
        {"loading", true, false, false, 0xFF3B81F4u},
        {"loading_disabled", true, true, false, 0xFF3B81F4u}};
    for (const ButtonState& state : states) {
        test::applySizing(screen);
        auto* button = new AppButton({.label = QStringLiteral("Jo'natish"),
            .loading = state.loading,
            .disabled = state.disabled});
        // The edge check depends on 400: shrinking to 95 % removes 20, which leaves 10 bare at
        // each side.
        const int width = 400;
        GalleryStage stage(screen, button, width);
        if (state.pressed) {
            // The press is held, not clicked, so the shot shows the button while it is down.
            QTest::mousePress(button->tap(), Qt::LeftButton, {}, QPoint(20, 20));
        }
        const QImage shot = stage.shotOfComponent();
        test::saveToGallery(
            shot, shotName(QStringLiteral("button_%1").arg(QLatin1String(state.name)), screen));
        // Like every pixel check in this file, this places the component 8 in from the shot's
        // top-left corner; middle is the button's vertical centre in the shot.
        const double middle = 8 + button->height() / 2.0;
        // 30 in from the left and 12 above the middle lies inside even the shrunk button and off
        // to the side of the label.
        EXPECT_EQ(test::pixelAt(shot, {8 + 30, middle - 12}).rgba(), state.background)
            << state.name;
        // Shrunk to 95 % about the centre, the button leaves 10 of its 400 bare at each side.
        const QRgb edge = test::pixelAt(shot, {8 + 4, middle}).rgba();
        if (state.pressed) {
            EXPECT_EQ(edge, 0xFFF7F7F8u) << state.name << ": the page shows at the edge";
        } else {
            EXPECT_EQ(edge, state.background) << state.name;
        }
    }
}

TEST_P(CommonGallery, SecondaryButtonWithAndWithoutAnAction)
{
    const ScreenSize screen = GetParam();
    // Runs once with an action and once with an empty Action; the expected colours show that the
    // empty one is drawn as disabled.
    for (const bool live : {true, false}) {
        test::applySizing(screen);
        auto* button = new AppSecondaryButton(
            live ? [] {} : AppSecondaryButton::Action {}, QStringLiteral("Orqaga"));
        GalleryStage stage(screen, button, 400);
        const QImage shot = stage.shotOfComponent();
        test::saveToGallery(shot,
            shotName(live ? QStringLiteral("secondary_button")
                          : QStringLiteral("secondary_button_disabled"),
                screen));
        // 30 in and 12 down from the button's top-left corner.
        EXPECT_EQ(test::pixelAt(shot, {8 + 30, 8 + 12}).rgba(), live ? 0xFF636C79u : 0xFFE0E3E6u);
    }
}

TEST_P(CommonGallery, HighlightedItemGlowsAroundItsBox)
{
    const ScreenSize screen = GetParam();
    test::applySizing(screen);
    // While scoped lives, the program clock is this ManualClock, so the pulse only moves when the
    // test calls clock.advance.
    ManualClock clock;
    ScopedClock scoped(clock);
    auto* item = new AppContainer(new AppBlackText(QStringLiteral("Coca-Cola 1.5 l")),
        {.padding = QMargins(16, 12, 16, 12), .radius = 8});
    // Highlighting starts at once: 3 pulses of 500 ms, with the glow spreading 4 beyond the item's
    // box.
    auto* highlighter = new AppHighlighter(item,
        {.highlight = true,
            .pulseCount = 3,
            .period = std::chrono::milliseconds(500),
            .glowColour = QColor(0xFF3B81F4u),
            .spreadRadius = 4});
    // The outer container puts 40 of a known colour around the highlighter, which leaves room for
    // the glow and gives the far pixel a plain ground to be checked against.
    auto* margin = new AppContainer(
        highlighter, {.colour = QColor(0xFFF7F7F8u), .padding = QMargins(40, 40, 40, 40)});
    GalleryStage stage(screen, margin, 400);
    // Near the top of its first pulse, on the program clock that the glow follows.
    for (int frame = 0; frame < 60 && highlighter->shownOpacity() <= 0.5; ++frame) {
        clock.advance(AppHighlighter::kFrame);
    }
    ASSERT_GT(highlighter->shownOpacity(), 0.5);
    // Grabs the margin container's own area from the window instead of using shotOfComponent, so
    // the shot's origin is the margin's corner and the box starts at (40, 40).
    const QImage shot = stage.window()->grab(margin->geometry()).toImage();
    test::saveToGallery(shot, shotName(QStringLiteral("highlighter"), screen));
    // 60 in from the box's left edge and 3 above its top, inside the 4 of spread; the check wants
    // the blue channel more than 20 above the red there.
    const QColor justOutside = test::pixelAt(shot, {40 + 60, 40 - 3});
    EXPECT_GT(justOutside.blue() - justOutside.red(), 20) << "the blue glow shows outside the box";
    // (4, 4) is 36 from the box, beyond any spread, so it must be exactly the container's colour.
    const QColor farAway = test::pixelAt(shot, {4, 4});
    EXPECT_EQ(farAway.rgba(), 0xFFF7F7F8u);
}

TEST_P(CommonGallery, SubPageBackBar)
{
    const ScreenSize screen = GetParam();
    test::applySizing(screen);
    auto* bar = new AppSubPageBackButton;
    // The bar is laid out 48 narrower than the screen.
    GalleryStage stage(screen, bar, screen.width - 48);
    test::saveToGallery(
        stage.shotOfComponent(), shotName(QStringLiteral("sub_page_back_bar"), screen));
    // Height is 64 on a 1024-high design, scaled by the screen's height; e.g. a 768-high screen
    // gives 48. The 0.5 allows for rounding.
    EXPECT_NEAR(bar->height(), 64.0 * screen.height / 1024, 0.5);
}

TEST_P(CommonGallery, BackButtonInBothLanguages)
{
    const ScreenSize screen = GetParam();
    // Both localisations stay on the stack for the whole test, and the current pointer is set back
    // to nullptr before they go out of scope.
    const AppLocalizationsUz uz;
    const AppLocalizationsRu ru;
    const std::pair<const char*, const AppLocalizations*> languages[] = {{"uz", &uz}, {"ru", &ru}};
    for (const auto& [name, texts] : languages) {
        setCurrentLocalizations(texts);
        test::applySizing(screen);
        // A new button is built after each language switch, so its label comes from the texts that
        // are current.
        auto* button = new AppBackButton({}, true, QMargins());
        GalleryStage stage(screen, button);
        const QImage shot = stage.shotOfComponent();
        test::saveToGallery(
            shot, shotName(QStringLiteral("back_button_%1").arg(QLatin1String(name)), screen));
        // 4 in from the left and halfway down, the button must show AppBlackButton's colour in
        // both languages.
        EXPECT_EQ(test::pixelAt(shot, {8 + 4, 8 + button->height() / 2.0}).rgba(),
            AppBlackButton::kColour);
        // The width is 124 on a 1280-wide design in either language, so it does not follow the
        // label's length.
        EXPECT_NEAR(button->width(), 124.0 * screen.width / 1280, 0.5);
    }
    setCurrentLocalizations(nullptr);
}

// Each instance is named after its screen, e.g. Screens/CommonGallery.RendersTheKit/<screen name>.
INSTANTIATE_TEST_SUITE_P(Screens, CommonGallery, ::testing::ValuesIn(kScreens),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
} // namespace zorv
