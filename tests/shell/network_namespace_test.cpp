// The network indicator over the system's own name resolution, in a network namespace of this
// test's own: the test program runs itself again inside the namespace, where its loopback is
// the only network and a name server of its own answers on 127.0.0.1:53 (the namespace's
// resolv.conf names it). The network is lost by taking the loopback down, a name server that
// never answers is one that keeps silent, and each change must show at the first periodic
// check after it, or at once on a tap; every check asks the name server again.
//
// A network namespace needs root and iproute2 ("ip netns"); without them the test is skipped,
// saying which is missing.
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/network/network_indicator.h"
#include "utils/network/simple_connection_checker.h"
#include "utils/time/manual_clock.h"

#include "shell_test_support.h"
#include "support/child_test_process.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <chrono>

#include <unistd.h>

using namespace std::chrono_literals;

namespace zorv {
namespace {

constexpr char kInside[] = "ZORV_NETWORK_NAMESPACE";
constexpr int kPatienceMs = 60000; // a real lookup on a busy machine

// A name server on 127.0.0.1:53 that answers every question for an address of kind A with one
// address (and kept for 300 s, as a public name's is), every other question with none, or
// keeps silent.
class NameServer : public QObject {
public:
    bool silent = false;
    int questions = 0;

    bool listen() { return socket_.bind(QHostAddress::LocalHost, 53); }

    NameServer()
    {
        connect(&socket_, &QUdpSocket::readyRead, this, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram question = socket_.receiveDatagram();
                ++questions;
                if (!silent) {
                    socket_.writeDatagram(question.makeReply(answer(question.data())));
                }
            }
        });
    }

private:
    static QByteArray answer(const QByteArray& question)
    {
        if (question.size() < 12) {
            return {};
        }
        // The question's name ends at its empty label; its kind and class follow.
        int at = 12;
        while (at < question.size() && question[at] != 0) {
            at += 1 + static_cast<unsigned char>(question[at]);
        }
        const int end = at + 1 + 4;
        if (end > question.size()) {
            return {};
        }
        const bool kindA = question[at + 1] == 0 && question[at + 2] == 1;
        QByteArray reply = question.left(2); // its id
        reply += QByteArray::fromHex("8180"); // an answer, recursion available, no error
        reply += QByteArray::fromHex("0001");
        reply += kindA ? QByteArray::fromHex("0001") : QByteArray::fromHex("0000");
        reply += QByteArray::fromHex("00000000");
        reply += question.mid(12, end - 12);
        if (kindA) {
            // The question's name, kind A, class IN, 300 s, four bytes: 142.250.74.36.
            reply += QByteArray::fromHex("c00c00010001"
                                         "0000012c"
                                         "0004"
                                         "8efa4a24");
        }
        return reply;
    }

    QUdpSocket socket_;
};

// The system's name servers, counting the lookups still under way, so the test moves the
// program clock on only once every probe has its answer.
class CountedLookup final : public HostLookup {
public:
    int underWay = 0;

    QCoro::Task<QStringList> lookUp(QString hostName) override
    {
        ++underWay;
        try {
            QStringList addresses = co_await HostLookup::nameServers().lookUp(std::move(hostName));
            --underWay;
            co_return addresses;
        } catch (...) {
            --underWay;
            throw;
        }
    }
};

// Runs a command; true when it ends with status 0.
bool run(const QString& program, const QStringList& arguments, QString* said = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (said) {
        *said = QString::fromUtf8(process.readAll());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Outside the namespace: makes it, runs this test again inside it, and takes it down.
void runInsideANamespaceOfItsOwn()
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a network namespace of the test's own needs root";
    }
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (ip.isEmpty()) {
        GTEST_SKIP() << "a network namespace of the test's own needs iproute2 (ip netns)";
    }
    const QString name = QStringLiteral("zorv-net-%1").arg(QCoreApplication::applicationPid());
    QString said;
    if (!run(ip, {"netns", "add", name}, &said)) {
        GTEST_SKIP() << "no network namespace can be made here: " << said.toStdString();
    }
    const QString etc = QStringLiteral("/etc/netns/") + name;
    struct TakeDown {
        QString ip, name, etc;
        ~TakeDown()
        {
            run(ip, {"netns", "delete", name});
            QDir(etc).removeRecursively();
        }
    } takeDown {ip, name, etc};
    ASSERT_TRUE(QDir().mkpath(etc));
    QFile resolver(etc + QStringLiteral("/resolv.conf"));
    ASSERT_TRUE(resolver.open(QIODevice::WriteOnly));
    resolver.write("nameserver 127.0.0.1\n");
    resolver.close();
    ASSERT_TRUE(run(ip, {"netns", "exec", name, ip, "link", "set", "lo", "up"}, &said))
        << said.toStdString();

    QProcess inside;
    inside.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = test::childTestEnvironment();
    env.insert(QString::fromLatin1(kInside), name);
    inside.setProcessEnvironment(env);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    inside.start(ip,
        {"netns", "exec", name, QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    const bool ended = inside.waitForFinished(600000);
    const std::string output = inside.readAll().toStdString();
    if (!ended) {
        inside.kill();
        inside.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the test inside the namespace did not end:\n" << output;
    EXPECT_EQ(inside.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(NetworkIndicatorOverTheSystemResolver, FollowsTheNetworkAtTheFirstCheckAndAtATap)
{
    const QString ns = qEnvironmentVariable(kInside);
    if (ns.isEmpty()) {
        runInsideANamespaceOfItsOwn();
        return;
    }
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
    const auto loopback = [&](const char* state) {
        ASSERT_TRUE(run(ip, {"link", "set", "lo", state}));
    };
    NameServer server;
    ASSERT_TRUE(server.listen()) << "port 53 of the namespace's loopback";
    ManualClock clock;
    ScopedClock scoped(clock);
    CountedLookup lookup;
    ScopedHostLookup counted(lookup);

    NetworkIndicator indicator;
    indicator.show();
    const auto shows = [&](const char* text) {
        return test::waitUntil(
            [&] { return indicator.text() == QLatin1String(text); }, kPatienceMs);
    };
    // The program clock moves on to the next check once every probe has had its answer (a
    // probe still under way would otherwise meet its bound).
    const auto nextCheck = [&] {
        ASSERT_TRUE(test::waitUntil([&] { return lookup.underWay == 0; }, kPatienceMs));
        test::drainEvents();
        clock.advance(SimpleConnectionChecker::interval);
    };
    ASSERT_TRUE(shows("Onlayn")) << "the name server answers";

    // Every check asks the name server again.
    for (int check = 0; check < 3; ++check) {
        const int before = server.questions;
        nextCheck();
        ASSERT_TRUE(test::waitUntil([&] { return server.questions > before; }, kPatienceMs))
            << "check " << check << " asked nothing";
    }

    // The network lost: red at the first periodic check after it.
    nextCheck();
    ASSERT_TRUE(test::waitUntil([&] { return lookup.underWay == 0; }, kPatienceMs));
    test::drainEvents();
    loopback("down");
    clock.advance(SimpleConnectionChecker::interval);
    EXPECT_TRUE(shows("Oflayn")) << "the first check after the loss";
    // Back: green at the first check after it.
    loopback("up");
    nextCheck();
    EXPECT_TRUE(shows("Onlayn")) << "the first check after the network came back";

    // Lost, then a tap at once: the tap's probe shows, with no periodic check in between.
    loopback("down");
    QTest::mouseClick(indicator.findChild<AppTap*>(), Qt::LeftButton);
    EXPECT_TRUE(shows("Oflayn")) << "a tap checks at once";
    loopback("up");
    QTest::mouseClick(indicator.findChild<AppTap*>(), Qt::LeftButton);
    EXPECT_TRUE(shows("Onlayn")) << "a tap checks at once";

    // A name server that never answers is no network: red once the check's probe has waited
    // its bound.
    server.silent = true;
    const int before = server.questions;
    nextCheck();
    ASSERT_TRUE(test::waitUntil([&] { return server.questions > before; }, kPatienceMs));
    EXPECT_EQ(indicator.text(), QStringLiteral("Onlayn")) << "still waiting for the answer";
    clock.advance(SimpleConnectionChecker::probeTimeout);
    EXPECT_TRUE(shows("Oflayn")) << "the probe's bound";
    // The lookup given up on ends on its own, as the name server comes back.
    server.silent = false;
    nextCheck();
    EXPECT_TRUE(shows("Onlayn"));
}

} // namespace
} // namespace zorv
