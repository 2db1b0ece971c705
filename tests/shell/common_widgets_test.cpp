// The plain kit: gaps, dividers, the decorated box, the badge, the logo and
// the mandatory label.
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/badge_circle_widget.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include "gallery.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace zorv {
namespace {

using test::kScreens;

// Each axis scales by its own design size, rounded to the nearest pixel: horizontal gaps by
// width/1280, vertical ones by height/1024. For example, a 640-wide screen would turn
// HSizedBox(16) into 8.
TEST(SizedBoxes, FollowTheDesignScaleOfEachAxis)
{
    for (const auto screen : kScreens) {
        test::applySizing(screen);
        EXPECT_EQ(HSizedBox(16).sizeHint().width(), std::lround(16.0 * screen.width / 1280));
        EXPECT_EQ(VSizedBox(52).sizeHint().height(), std::lround(52.0 * screen.height / 1024));
    }
}

TEST(AppFlex, SharesTheRoomLeftByItsFlex)
{
    QWidget row;
    row.setFixedWidth(300);
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Flex 1 and 2 in a 300-wide row with no margins or spacing split it 100 and 200.
    auto* one = new AppFlex(1);
    auto* two = new AppFlex(2);
    layout->addWidget(one);
    layout->addWidget(two);
    // Showing the row runs the layout, so the widths have been set when they are read.
    row.show();
    EXPECT_EQ(one->width(), 100);
    EXPECT_EQ(two->width(), 200);
}

TEST(AppDottedDivider, ShowsOnlyTheDashesThatFitItsStrip)
{
    test::applySizing(kScreens[0]); // a dash and its gap take 10
    AppDottedDivider divider;
    divider.resize(1000, 1);
    // At 1000 wide the count is capped at kDashes rather than the 100 dash-and-gap pairs that
    // would fit.
    EXPECT_EQ(divider.visibleDashes(), AppDottedDivider::kDashes);
    divider.resize(95, 1);
    // At 95 wide, nine pairs fill 90 and the tenth dash still fits into the last 5 without its
    // gap, so 10 are shown.
    EXPECT_EQ(divider.visibleDashes(), 10);
    // Back to the full width before grabbing: pixels 0 and 4 lie in the first dash, 7 in the gap
    // after it, and 705 past the last dash shown.
    divider.resize(1000, 1);
    const QImage strip = divider.grab().toImage();
    EXPECT_EQ(strip.pixelColor(0, 0).rgba(), 0xFFF1F2F4u);
    EXPECT_EQ(strip.pixelColor(4, 0).rgba(), 0xFFF1F2F4u);
    EXPECT_NE(strip.pixelColor(7, 0).rgba(), 0xFFF1F2F4u) << "the gap between dashes";
    EXPECT_NE(strip.pixelColor(705, 0).rgba(), 0xFFF1F2F4u) << "no dash after the 70th";
}

TEST(AppContainer, HasInnerSpacing32UnlessGivenAndSizesItsDecoratedBox)
{
    AppContainer plain(new QLabel(QStringLiteral("x")));
    // With no padding given the inner spacing is 32 on every side; an explicit empty QMargins
    // replaces it instead of falling back to 32.
    EXPECT_EQ(plain.layout()->contentsMargins(), QMargins(32, 32, 32, 32));
    AppContainer tight(new QLabel(QStringLiteral("x")), {.padding = QMargins()});
    EXPECT_EQ(tight.layout()->contentsMargins(), QMargins());

    AppContainer sized(new QLabel(QStringLiteral("x")),
        {.colour = QColor(0xFF3B81F4u),
            .margin = QMargins(10, 10, 10, 10),
            .radius = 0,
            .width = 100,
            .height = 40});
    sized.show();
    // The 100 by 40 box plus 10 of margin on each side gives 120 by 60, with the box at (10, 10).
    EXPECT_EQ(sized.size(), QSize(120, 60));
    EXPECT_EQ(sized.boxRect(), QRect(10, 10, 100, 40));
    const QImage picture = sized.grab().toImage();
    // (15, 15) lies inside the box and takes its colour; (5, 5) lies in the margin.
    EXPECT_EQ(picture.pixelColor(15, 15).rgba(), 0xFF3B81F4u);
    EXPECT_NE(picture.pixelColor(5, 5).rgba(), 0xFF3B81F4u) << "the outer spacing is not painted";
}

TEST(BadgeCircleWidget, ShrinksANumberThatDoesNotFit)
{
    // One digit keeps the 20 by 20 size and full text scale.
    BadgeCircleWidget small(7);
    EXPECT_EQ(small.size(), QSize(20, 20));
    EXPECT_DOUBLE_EQ(small.textScale(), 1.0);
    BadgeCircleWidget large(128);
    // For 128 the scale drops below 1, and the scaled width of the text must fit within the
    // 20-wide badge.
    EXPECT_LT(large.textScale(), 1.0);
    const QFontMetricsF metrics(large.font());
    EXPECT_LE(metrics.boundingRect(QStringLiteral("128")).width() * large.textScale(), 20.0);
}

TEST(LogoWidget, TakesTheWidthAndThePicturesProportions)
{
    // The picture is loaded straight from the resource LogoWidget uses, to get the proportions to
    // compare against.
    const QImage picture(QString::fromLatin1(LogoWidget::kAsset));
    ASSERT_FALSE(picture.isNull()) << "the logo is built into the resources";
    LogoWidget logo(242);
    EXPECT_EQ(logo.sizeHint().width(), 242);
    // The height is 242 times the picture's height over its width, within half a pixel.
    EXPECT_NEAR(logo.sizeHint().height(), 242.0 * picture.height() / picture.width(), 0.5);
}

// The one logo stands on the dark splash (0xFF2B5278) and on the light pages alike: the word in
// the middle of the picture stands out from what is around it on either.
TEST(LogoWidget, ItsWordReadsOnTheDarkSplashAndOnALightPage)
{
    const QImage logo(QString::fromLatin1(LogoWidget::kAsset));
    ASSERT_FALSE(logo.isNull());
    // Relative luminance: each channel is linearised from sRGB and then weighted, green the most.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    for (const QColor background : {QColor(0xFF2B5278u), QColor(Qt::white), QColor(0xFFF7F7F8u)}) {
        SCOPED_TRACE(background.name().toStdString());
        // The logo is drawn over a solid fill, so its transparent parts take the ground's colour.
        QImage shown(logo.size(), QImage::Format_ARGB32);
        shown.fill(background);
        QPainter(&shown).drawImage(0, 0, logo);
        double darkest = 1;
        double lightest = 0;
        // Scans the middle third of the height and 30 % to 65 % of the width, which the test takes
        // to be where the word lies.
        for (int y = shown.height() / 3; y < 2 * shown.height() / 3; ++y) {
            for (int x = shown.width() * 3 / 10; x < shown.width() * 65 / 100; ++x) {
                const double l = luminance(QColor(shown.pixel(x, y)));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        }
        // Contrast ratio between the lightest and darkest pixel of that area; it must reach 4.5 on
        // every ground.
        EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5)
            << "the word's contrast with its ground";
    }
}

TEST(MandatoryText, KeepsTheTrailingBlankAndMarksOnlyWhenMandatory)
{
    MandatoryText marked(QStringLiteral("Ism"), true);
    MandatoryText plain(QStringLiteral("Ism"), false);
    // Both keep the blank after the text; only the mandatory one gets the "*" mark.
    EXPECT_EQ(marked.label(), QStringLiteral("Ism "));
    EXPECT_EQ(marked.mark(), QStringLiteral("*"));
    EXPECT_EQ(plain.label(), QStringLiteral("Ism "));
    EXPECT_EQ(plain.mark(), QString());
    EXPECT_EQ(plain.labelFont().weight(), QFont::DemiBold);
    EXPECT_EQ(plain.labelFont().pixelSize(), 16);
    EXPECT_EQ(marked.markFont().pixelSize(), 14);
    // The mark is the only difference between the two, so it is what makes the marked label wider.
    EXPECT_GT(marked.sizeHint().width(), plain.sizeHint().width());
}

} // namespace
} // namespace zorv
