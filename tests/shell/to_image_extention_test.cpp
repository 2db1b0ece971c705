/*
 * Checks the image helpers against shipped assets. resourcePath puts the ":/" prefix on a bare
 * asset path and leaves an already prefixed one unchanged. The SVG and picture loaders size their
 * widget to the loaded picture's own size. A missing file gives an invalid renderer or a null
 * image instead of a crash.
 */
#include "utils/image/to_image_extention.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSvgRenderer>
#include <QSvgWidget>

#include <memory>

namespace zorv {
namespace {

using namespace ToImageExtention;

TEST(ToImageExtention, AssetPathsAndResourcePathsNameTheSamePicture)
{
    EXPECT_EQ(resourcePath("assets/icons/setting.svg"), ":/assets/icons/setting.svg");
    EXPECT_EQ(resourcePath(":/assets/icons/setting.svg"), ":/assets/icons/setting.svg");
}

TEST(ToImageExtention, ShippedPicturesLoadAtTheirOwnSize)
{
    std::unique_ptr<QSvgWidget> icon(toSvgAsset("assets/icons/setting.svg"));
    ASSERT_TRUE(icon->renderer()->isValid());
    EXPECT_EQ(icon->size(), icon->renderer()->defaultSize());

    std::unique_ptr<QLabel> logo(toImageAsset("assets/images/logo.png"));
    ASSERT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(logo->size(), logo->pixmap().size());

    EXPECT_FALSE(toBgImage("assets/images/drawer_header_bg.png").isNull());
}

TEST(ToImageExtention, AMissingPictureGivesAnEmptyOneNotACrash)
{
    // A missing SVG still yields a widget, so only the renderer's validity shows that nothing
    // loaded.
    std::unique_ptr<QSvgWidget> icon(toSvgAsset("assets/icons/no_such.svg"));
    EXPECT_FALSE(icon->renderer()->isValid());
    EXPECT_TRUE(toBgImage("assets/images/no_such.png").isNull());
}

} // namespace
} // namespace zorv
