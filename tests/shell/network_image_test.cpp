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
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// Pictures of one host go six at a time, as many as its connections: the others wait their turn
// showing the fallback, and the wait is not counted as the host's silence. Eight pictures of a
// slow host (still sending, a byte at a time), then a fast one of the same host: the fast one
// is not asked, nor failed, while the slow ones hold the host, however long past the transfer
// time-out; it is asked once, and shown, when they end.
TEST_F(NetworkImageTest, APictureWaitingForItsTurnAtASlowHostShowsTheFallbackAndIsNotFailed)
{
    constexpr int kTimeout = 1500; // ms without a byte ends a request that was sent
    constexpr int kTick = 100; // ms between the slow host's bytes
    NetworkImageLoader::useCacheFolder(home / "image_cache",
        {.maxBytes = kLimits.maxBytes,
            .maxSide = kLimits.maxSide,
            .keptSide = kLimits.keptSide,
            .transferTimeoutMs = kTimeout});
    constexpr int kSlow = 8;
    QStringList slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.append(QStringLiteral("/slow%1.png").arg(i));
        server.route(slow.last(), {.body = PictureServer::png({16, 16}, Qt::yellow)});
        server.trickle(slow.last(), kTick);
    }
    server.route("/fast.png", {.body = PictureServer::png({16, 16}, Qt::green)});
    std::vector<std::unique_ptr<NetworkImageView>> views;
    for (const QString& path : slow) {
        views.push_back(view(path));
    }
    auto fast = view("/fast.png");
    const QString fastAddress = server.address("/fast.png");
    ASSERT_TRUE(test::waitUntil(
        [&] {
            int asked = 0;
            for (const QString& path : slow) {
                asked += server.requests(path);
            }
            return asked == NetworkImageLoader::kRequestsPerHost;
        },
        kPatience));
    EXPECT_EQ(loader().waitingRequests(), kSlow + 1 - NetworkImageLoader::kRequestsPerHost);

    // The slow host keeps sending, a byte a tick, for three transfer time-outs and more: the
    // fast picture has waited that long for its turn.
    const int ticksBefore = server.ticks();
    ASSERT_TRUE(test::waitUntil(
        [&] { return server.ticks() - ticksBefore >= 3 * kTimeout / kTick; }, 6 * kPatience));
    EXPECT_EQ(loader().status(fastAddress), ImageStatus::loading);
    EXPECT_TRUE(fast->showsFallback());
    EXPECT_EQ(middle(*fast), fallbackMiddle());
    EXPECT_EQ(server.requests("/fast.png"), 0) << "asked while every connection was taken";
    for (const QString& path : slow) {
        EXPECT_NE(loader().status(server.address(path)), ImageStatus::failed)
            << "a host still sending is not silent: " << path.toStdString();
    }

    for (const QString& path : slow) {
        server.release(path);
    }
    ASSERT_TRUE(settles("/fast.png"));
    EXPECT_EQ(loader().status(fastAddress), ImageStatus::ready);
    EXPECT_EQ(server.requests("/fast.png"), 1);
    test::drainEvents();
    EXPECT_EQ(middle(*fast), QColor(Qt::green));
    for (const QString& path : slow) {
        ASSERT_TRUE(settles(path)) << path.toStdString();
        EXPECT_EQ(loader().status(server.address(path)), ImageStatus::ready) << path.toStdString();
        EXPECT_EQ(server.requests(path), 1) << path.toStdString();
    }
    EXPECT_EQ(loader().waitingRequests(), 0);
}

// A host on 127.0.0.1 of its own thread, so that what it sends costs the screen thread nothing:
// it answers each request with the body, with its length or without (then the end of the body
// is the end of the connection), as fast as loopback takes it.
class SendingHost {
public:
    SendingHost(QByteArray body, bool withLength)
        : body_(std::move(body))
        , withLength_(withLength)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SendingHost()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/large.png").arg(port_); }

private:
    void serve()
    {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
        if (withLength_) {
            head += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        const std::string reply = head + body_.toStdString();
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            char request[4096];
            (void)::recv(connection, request, sizeof request, 0);
            std::size_t sent = 0;
            while (sent < reply.size()) {
                const ssize_t n
                    = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(n);
            }
            ::close(connection);
        }
    }

    QByteArray body_;
    bool withLength_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The screen thread's own time (what it worked, not what the machine gave to others) between
// two turns of its event loop.
qint64 threadMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The longest the screen thread worked without turning while the address loaded, in ms.
qint64 longestHoldWhileLoading(const QString& address, ImageStatus& ended)
{
    qint64 lastTurn = threadMs();
    qint64 longest = 0;
    QTimer turns;
    turns.setInterval(2);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = threadMs();
        longest = std::max(longest, now - lastTurn);
        lastTurn = now;
    });
    NetworkImageView v;
    v.resize(40, 40);
    v.show();
    turns.start();
    v.setAddress(address);
    NetworkImageLoader& loader = NetworkImageLoader::shared();
    test::waitUntil([&] { return loader.status(address) != ImageStatus::loading; }, kPatience);
    turns.stop();
    ended = loader.status(address);
    return std::max(longest, threadMs() - lastTurn);
}

// A large body never holds the screen thread for more than two frames of its own work:
// one longer than the limit, sent with its length (refused at its head) or without (refused as
// it arrives), and a large picture within the limit, from the network and then, at the next
// start, from the disk cache.
TEST_F(NetworkImageTest, NoLargeBodyHoldsTheScreenThreadWhetherItIsShownOrRefused)
{
    constexpr qint64 kFrames = 34; // ms of its own work: two frames
    const NetworkImageLimits limits; // the till's own
    QImage noise(1400, 1400, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = seed;
        }
    }
    QByteArray large;
    QBuffer buffer(&large);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG", 0);
    ASSERT_GT(large.size(), limits.maxBytes / 2);
    ASSERT_LT(large.size(), limits.maxBytes);
    const QByteArray tooLong = large + QByteArray(limits.maxBytes, 'x');

    const struct {
        const char* name;
        QByteArray body;
        bool withLength;
        ImageStatus ends;
    } cases[] = {
        {"too long, without its length", tooLong, false, ImageStatus::failed},
        {"too long, with its length", tooLong, true, ImageStatus::failed},
        {"a large picture without its length", large, false, ImageStatus::ready},
        {"a large picture with its length", large, true, ImageStatus::ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir cache;
        NetworkImageLoader::useCacheFolder(cache.path(), limits);
        SendingHost host(c.body, c.withLength);
        ImageStatus ended = ImageStatus::none;
        EXPECT_LT(longestHoldWhileLoading(host.address(), ended), kFrames);
        EXPECT_EQ(ended, c.ends);
        if (c.ends == ImageStatus::ready) {
            NetworkImageLoader::useCacheFolder(cache.path(), limits); // the next start
            EXPECT_LT(longestHoldWhileLoading(host.address(), ended), kFrames)
                << "from the disk cache";
            EXPECT_EQ(ended, ImageStatus::ready);
            EXPECT_EQ(loader().networkRequests(), 0) << "the disk cache answered";
        }
    }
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
