/*
 * Drives AppCustomExpansionTile by clicking its header and options and waiting for its animation
 * to finish. The fixture sets design sizing for 1280x1024. makeTile adds a tile to a 500x600 page
 * with three options 40 pixels tall and an arrow that follows the tile's turns, and each chosen
 * index is appended to selected_. opened and closed poll heightFactor and isClosed, because
 * opening and closing animate. The page-storage tests rebuild a tile under a page that holds a
 * PageStorageBucket and check the open state carries over.
 */
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"

#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/page_storage.h"
#include "features/common/presentation/widgets/turning_icon.h"
#include "utils/format/size_config.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace zorv {
namespace {

class ExpansionTileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sizing is set before any widget is made, since components read it when they are
        // constructed.
        SizeConfig::init(1280, 1024);
        page_ = std::make_unique<QWidget>();
        page_->resize(500, 600);
        column_ = new QVBoxLayout(page_.get());
        column_->setAlignment(Qt::AlignTop);
    }

    AppCustomExpansionTile* makeTile()
    {
        QList<QWidget*> options;
        for (const char* name : {"Erkak", "Ayol", "Boshqa"}) {
            auto* label = new QLabel(QString::fromUtf8(name));
            label->setFixedHeight(40);
            options << label;
        }
        auto* tile = new AppCustomExpansionTile(
            {.title = QStringLiteral("Tanlang"),
                .trailingBuilder =
                    [this](ExpansionTurns* turns) {
                        // The arrow follows valueChanged and also takes the current value at once,
                        // so a tile rebuilt already open starts with the arrow half turned.
                        auto* arrow = new TurningIcon(
                            QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(20, 20));
                        QObject::connect(
                            turns, &ExpansionTurns::valueChanged, arrow, &TurningIcon::setTurns);
                        arrow->setTurns(turns->value());
                        // Overwritten by each makeTile, so arrow_ refers to the latest tile's
                        // arrow.
                        arrow_ = arrow;
                        return arrow;
                    },
                .onSelected = [this](int index) { selected_ << index; },
                .children = options},
            page_.get());
        column_->addWidget(tile);
        page_->show();
        // Lets the new tile be laid out before a test measures or clicks it.
        QCoreApplication::processEvents();
        return tile;
    }

    static void tapHeader(AppCustomExpansionTile* tile)
    {
        QTest::mouseClick(tile->header(), Qt::LeftButton);
    }
    static void tapOption(AppCustomExpansionTile* tile, int i)
    {
        QTest::mouseClick(tile->optionTaps()[i], Qt::LeftButton);
    }
    static bool opened(AppCustomExpansionTile* tile)
    {
        return test::waitUntil([tile] { return tile->heightFactor() >= 1.0; });
    }
    static bool closed(AppCustomExpansionTile* tile)
    {
        return test::waitUntil([tile] { return tile->isClosed(); });
    }

    std::unique_ptr<QWidget> page_;
    QVBoxLayout* column_ = nullptr;
    TurningIcon* arrow_ = nullptr;
    QList<int> selected_;
};

TEST_F(ExpansionTileTest, OpensBelowTheHeaderWhileTheArrowTurnsHalfATurn)
{
    AppCustomExpansionTile* tile = makeTile();
    EXPECT_TRUE(tile->isClosed());
    EXPECT_FALSE(tile->options()->isVisible());
    const int closedHeight = tile->height();

    tapHeader(tile);
    EXPECT_TRUE(tile->isExpanded());
    EXPECT_TRUE(tile->options()->isVisible());
    // Right after the tap the factor is still below 1, because the opening is animating.
    EXPECT_LT(tile->heightFactor(), 1.0) << "unrolls over 200 ms";
    ASSERT_TRUE(opened(tile));
    // The layouts follow the last step of the animation over a few turns of the event loop.
    const int openHeight = closedHeight + 16 + 3 * 40;
    (void)test::waitUntil([&] { return tile->height() == openHeight; });
    EXPECT_DOUBLE_EQ(arrow_->turns(), 0.5);
    // The open height is the closed height plus a 16-pixel gap and three 40-pixel options, 136
    // pixels in all.
    EXPECT_EQ(tile->height(), openHeight);
    const QPoint firstOption = tile->optionTaps()[0]->mapTo(tile, QPoint(0, 0));
    const QPoint headerBottom = tile->header()->mapTo(tile, QPoint(0, tile->header()->height()));
    // The first option starts 16 pixels below the header's bottom.
    EXPECT_EQ(firstOption.y(), headerBottom.y() + 16);
    EXPECT_TRUE(selected_.isEmpty());
}

TEST_F(ExpansionTileTest, TappingAnOptionReportsItsIndexOnceAndCloses)
{
    AppCustomExpansionTile* tile = makeTile();
    tapHeader(tile);
    ASSERT_TRUE(opened(tile));
    tapOption(tile, 2);
    EXPECT_EQ(selected_, QList<int> {2});
    // The tile counts as not expanded at once while the closing still animates. setTitle then
    // changes the header as a caller would after a choice.
    EXPECT_FALSE(tile->isExpanded());
    tile->setTitle(QStringLiteral("Boshqa"));
    ASSERT_TRUE(closed(tile));
    EXPECT_FALSE(tile->options()->isVisible()) << "the options leave once closed";
    EXPECT_DOUBLE_EQ(arrow_->turns(), 0.0);
}

TEST_F(ExpansionTileTest, TappingTheHeaderOfAnOpenTileClosesItWithoutAChoice)
{
    AppCustomExpansionTile* tile = makeTile();
    tapHeader(tile);
    ASSERT_TRUE(opened(tile));
    tapHeader(tile);
    ASSERT_TRUE(closed(tile));
    EXPECT_TRUE(selected_.isEmpty());
}

TEST_F(ExpansionTileTest, TappingAnOptionWhileClosingReportsItAndOpensAgain)
{
    AppCustomExpansionTile* tile = makeTile();
    tapHeader(tile);
    ASSERT_TRUE(opened(tile));
    tapHeader(tile);
    // The second header tap starts the closing. The check makes sure the option is tapped before
    // the tile has shut.
    ASSERT_FALSE(tile->isClosed());
    tapOption(tile, 1);
    EXPECT_EQ(selected_, QList<int> {1});
    EXPECT_TRUE(tile->isExpanded());
    EXPECT_TRUE(opened(tile));
}

TEST_F(ExpansionTileTest, PageKeepsTheOpenStateForTheTileBuiltAgain)
{
    // The bucket is parented to the page and stays there while tiles are deleted and rebuilt.
    new PageStorageBucket(page_.get());
    AppCustomExpansionTile* tile = makeTile();
    tapHeader(tile);
    ASSERT_TRUE(opened(tile));
    delete tile;

    AppCustomExpansionTile* again = makeTile();
    EXPECT_TRUE(again->isExpanded());
    // The restored state applies at construction, so heightFactor is already 1.
    EXPECT_DOUBLE_EQ(again->heightFactor(), 1.0) << "open at once, without animation";
    EXPECT_TRUE(again->options()->isVisible());
    EXPECT_DOUBLE_EQ(arrow_->turns(), 0.5);

    tapHeader(again);
    ASSERT_TRUE(closed(again));
    delete again;
    // The closed state is stored as well, so the next tile starts closed.
    EXPECT_FALSE(makeTile()->isExpanded());
}

TEST_F(ExpansionTileTest, WithoutABucketEveryTileStartsClosed)
{
    AppCustomExpansionTile* tile = makeTile();
    tapHeader(tile);
    ASSERT_TRUE(opened(tile));
    delete tile;
    // Without a bucket nothing is kept from one tile to the next.
    EXPECT_TRUE(makeTile()->isClosed());
}

} // namespace
} // namespace zorv
