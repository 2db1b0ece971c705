// Palette texts: each takes its colour from its theme slot and honours only
// the parameters its definition lists.
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorv {
namespace {

// The text is long enough to wrap at 200 px, which the maxLines checks need.
const QString kLong = QStringLiteral(
    "Ushbu shtrix-kodli mahsulot mavjud emas va omborda ham qolmagan, boshqasini tanlang");

// One row per palette text: its factory, the colour of its theme slot, and whether it follows the
// maxLines and colour parameters.
struct PaletteCase {
    const char* name;
    std::function<AppBaseText*(const QString&, const TextParams&)> make;
    QRgb colour;
    bool honoursMaxLines;
    bool honoursColour;
};

class PaletteTextTest : public ::testing::TestWithParam<PaletteCase> { };

TEST_P(PaletteTextTest, DrawsInItsSlotAndHonoursOnlyItsParameters)
{
    const PaletteCase& c = GetParam();
    // Empty parameters give the default font: Inter, 16 px, medium weight.
    std::unique_ptr<AppBaseText> plain(c.make(kLong, {}));
    EXPECT_EQ(plain->colour().rgba(), c.colour);
    EXPECT_EQ(plain->font().pixelSize(), 16);
    EXPECT_EQ(plain->font().weight(), QFont::Medium);
    EXPECT_EQ(plain->font().family(), QStringLiteral("Inter"));

    // A weight of 700 should come out as QFont::Bold; the red colour given here differs from every
    // slot colour in the table.
    const TextParams given {.alignment = Qt::AlignHCenter,
        .weight = 700,
        .size = 24,
        .maxLines = 1,
        .overflow = TextOverflow::ellipsis,
        .colour = QColor(0xFFEB4143u)};
    std::unique_ptr<AppBaseText> text(c.make(kLong, given));
    EXPECT_EQ(text->font().pixelSize(), 24);
    EXPECT_EQ(text->font().weight(), QFont::Bold);
    EXPECT_EQ(text->alignment(), Qt::AlignHCenter);
    // Only a text that honours the colour parameter takes the given red; the rest keep their slot
    // colour.
    EXPECT_EQ(text->colour().rgba(), c.honoursColour ? 0xFFEB4143u : c.colour);

    const int width = 200;
    // This precondition makes sure the text needs more than one line at 200 px, so that maxLines =
    // 1 has something to cut.
    ASSERT_GT(text->lineCountAt(width), 1);
    const int oneLine = QFontMetrics(text->font()).height();
    if (c.honoursMaxLines) {
        // One line's height, plus 1 px of rounding.
        EXPECT_LE(text->heightForWidth(width), oneLine + 1);
    } else {
        // At least two lines' height, less 1 px of rounding.
        EXPECT_GT(text->heightForWidth(width), oneLine * 2 - 1) << "every line is shown";
    }
}

// Adapts each text's constructor to the factory type that PaletteCase holds.
template <class T> AppBaseText* make(const QString& text, const TextParams& params)
{
    return new T(text, params);
}

// Each instance is named after its row's name field.
INSTANTIATE_TEST_SUITE_P(Palette, PaletteTextTest,
    ::testing::Values(PaletteCase {"Black", make<AppBlackText>, 0xFF000000u, true, false},
        PaletteCase {"Primary", make<AppPrimaryText>, 0xFF3B81F4u, true, false},
        PaletteCase {"Dark", make<AppText2F3641>, 0xFF2F3641u, false, false},
        PaletteCase {"GreyBlue", make<AppText636C79>, 0xFF636C79u, true, false},
        PaletteCase {"Grey", make<AppText99A0A8>, 0xFF99A0A8u, false, false},
        PaletteCase {"White", make<AppWhiteText>, 0xFFFFFFFFu, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppBaseText, WrapsOverAsManyLinesAsTheWidthNeeds)
{
    AppBlackText text(kLong);
    // At 10000 px the text fits on one line, so this height is one line's height.
    const int oneLine = text.heightForWidth(10000);
    EXPECT_EQ(text.lineCountAt(10000), 1);
    EXPECT_GE(text.lineCountAt(150), 3);
    // The wrapped height is the line count times one line's height.
    EXPECT_EQ(text.heightForWidth(150), text.lineCountAt(150) * oneLine);
    // Unconstrained, it asks for the width of its one line.
    EXPECT_EQ(text.sizeHint().height(), oneLine);
    EXPECT_GE(text.sizeHint().width(), QFontMetrics(text.font()).horizontalAdvance(kLong) - 1);
    text.setText(QString());
    // An empty text still asks for a positive height.
    EXPECT_GT(text.heightForWidth(150), 0) << "an empty text keeps one line's height";
}

} // namespace
} // namespace zorv
