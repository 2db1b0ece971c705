// The network image view against a real HTTP server on 127.0.0.1: one request per address,
// the fallback for every reply that is not a picture it may show, late replies that find
// their views reused or gone, and a second start that shows the cached pictures without the
// network.
#include "features/common/presentation/widgets/network_image/network_image_view.h"

#include "picture_server.h"
#include "shell_test_support.h"
#include "support/temp_dir.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace zorv {
namespace {

using ImageStatus = NetworkImageLoader::Status;
using test::PictureServer;

// Small limits, so a too-large reply and a too-large picture stay small files.
constexpr int kPatience = 10000; // ms, for a busy machine

constexpr NetworkImageLimits kLimits {.maxBytes = 64 * 1024, .maxSide = 256, .keptSide = 128};

class NetworkImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        server.route("/red.png", {.body = PictureServer::png({40, 30}, Qt::red)});
        server.route("/blue.png", {.body = PictureServer::png({20, 20}, Qt::blue)});
        start();
    }
    void TearDown() override { NetworkImageLoader::useCacheFolder({}); }

    // A start of the till: a new loader over the same disk cache.
    void start() { NetworkImageLoader::useCacheFolder(home / "image_cache", kLimits); }
    NetworkImageLoader& loader() { return NetworkImageLoader::shared(); }

    std::unique_ptr<NetworkImageView> view(const QString& path)
    {
        auto v = std::make_unique<NetworkImageView>();
        v->resize(40, 40);
        v->setAddress(path.isEmpty() ? QString() : server.address(path));
        v->show();
        return v;
    }
    bool settles(const QString& path)
    {
        return test::waitUntil(
            [&] {
                const ImageStatus s = loader().status(server.address(path));
                return s == ImageStatus::ready || s == ImageStatus::failed;
            },
            kPatience);
    }
    // The colour in the middle of what the view draws.
    static QColor middle(NetworkImageView& v) { return v.grab().toImage().pixelColor(20, 20); }
    static QColor fallbackMiddle()
    {
        NetworkImageView v;
        v.resize(40, 40);
        return middle(v);
    }

    test::TempDir home;
    PictureServer server;
};

TEST_F(NetworkImageTest, OneRequestPerAddressHoweverManyViewsShowItAndEachDrawsThePicture)
{
    auto a = view("/red.png");
    auto b = view("/red.png");
    auto c = view("/red.png");
    EXPECT_TRUE(a->showsFallback()) << "while the picture loads";
    ASSERT_TRUE(settles("/red.png"));

    EXPECT_EQ(server.requests("/red.png"), 1);
    EXPECT_EQ(loader().networkRequests(), 1);
    for (NetworkImageView* v : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(v->status(), ImageStatus::ready);
        EXPECT_EQ(middle(*v), QColor(Qt::red));
    }
    const auto picture = loader().picture(server.address("/red.png"));
    EXPECT_EQ(picture.pixmap.size(), QSize(40, 30));
}

TEST_F(NetworkImageTest, EveryReplyThatIsNoPictureItMayShowEndsInTheFallbackAndIsAskedOnce)
{
    server.route(
        "/missing.png", {.status = 404, .contentType = "text/html", .body = "<h1>404</h1>"});
    server.route("/text.png", {.body = "this body is not a picture"});
    server.route("/long.png", {.body = QByteArray(kLimits.maxBytes + 1, 'x')});
    server.route("/wide.png", {.body = PictureServer::png({kLimits.maxSide + 1, 4}, Qt::green)});
    const QColor fallback = fallbackMiddle();
    ASSERT_NE(fallback, QColor(Qt::green));

    for (const QString path : {"/missing.png", "/text.png", "/long.png", "/wide.png"}) {
        auto v = view(path);
        ASSERT_TRUE(settles(path)) << path.toStdString();
        EXPECT_EQ(v->status(), ImageStatus::failed) << path.toStdString();
        EXPECT_EQ(middle(*v), fallback) << path.toStdString();
        auto again = view(path);
        EXPECT_EQ(again->status(), ImageStatus::failed) << path.toStdString();
        EXPECT_EQ(server.requests(path), 1)
            << "a failed address is not asked again at once: " << path.toStdString();
    }
}

TEST_F(NetworkImageTest, WithoutAnAddressOrWithOneThatIsNotOnTheNetworkNothingIsAsked)
{
    const QColor fallback = fallbackMiddle();
    for (const QString address :
        {"", "assets/images/logo.png", "ftp://127.0.0.1/a.png", "http://"}) {
        NetworkImageView v;
        v.resize(40, 40);
        v.setAddress(address);
        EXPECT_EQ(v.status(), ImageStatus::none) << address.toStdString();
        EXPECT_EQ(middle(v), fallback) << address.toStdString();
    }
    EXPECT_EQ(loader().networkRequests(), 0);
}

TEST_F(NetworkImageTest, ALateReplyLeavesAReusedViewAsItIsAndFindsADestroyedOneGone)
{
    server.route("/slow.png", {.body = PictureServer::png({16, 16}, Qt::yellow)});
    server.hold("/slow.png");
    auto reused = view("/slow.png");
    auto destroyed = view("/slow.png");
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/slow.png") == 1; }, kPatience));

    // While the reply is held, typing goes on.
    QLineEdit field;
    field.show();
    QTest::keyClicks(&field, QStringLiteral("4780012345678"));
    EXPECT_EQ(field.text(), QStringLiteral("4780012345678"));

    reused->setAddress(server.address("/blue.png"));
    ASSERT_TRUE(settles("/blue.png"));
    destroyed.reset();
    server.release("/slow.png");
    ASSERT_TRUE(settles("/slow.png"));
    test::drainEvents();

    EXPECT_EQ(loader().status(server.address("/slow.png")), ImageStatus::ready);
    EXPECT_EQ(reused->address(), server.address("/blue.png"));
    EXPECT_EQ(middle(*reused), QColor(Qt::blue));
    EXPECT_EQ(server.requests("/slow.png"), 1);
}

TEST_F(NetworkImageTest, ASecondStartShowsTheCachedPicturesWithoutTheNetwork)
{
    server.route("/missing.png", {.status = 404, .contentType = "text/plain", .body = "gone"});
    {
        auto shown = view("/red.png");
        auto failed = view("/missing.png");
        ASSERT_TRUE(settles("/red.png"));
        ASSERT_TRUE(settles("/missing.png"));
    }
    const QString red = server.address("/red.png");
    const QString missing = server.address("/missing.png");
    server.close();
    start();

    NetworkImageView again;
    again.resize(40, 40);
    again.setAddress(red);
    ASSERT_TRUE(
        test::waitUntil([&] { return loader().status(red) != ImageStatus::loading; }, kPatience));
    EXPECT_EQ(again.status(), ImageStatus::ready);
    EXPECT_EQ(middle(again), QColor(Qt::red));
    EXPECT_EQ(loader().networkRequests(), 0) << "the disk cache answered";
    EXPECT_EQ(server.requests("/red.png"), 1);

    // A reply that was not a picture is not kept: the new start asks the network again, which
    // is not there now.
    loader().picture(missing);
    ASSERT_TRUE(test::waitUntil(
        [&] { return loader().status(missing) == ImageStatus::failed; }, kPatience));
    EXPECT_EQ(loader().networkRequests(), 1);
}

} // namespace
} // namespace zorv
