// The till closed as a cashier closes it: the real program, started on a data folder of its
// own, is driven from outside over the accessibility bus (bus_reader.py, pressing what a
// screen reader presses) to a screen, and its window is closed there as a window manager's
// close button closes it. The program must end by itself, with status 0 and, on the sanitizer
// build, without a report of the leak checker or of the address sanitizer: whatever still waits
// on a page, a dialog or a delay when the window closes ends with it. Once on the sign-in page
// of a fresh folder, and on a folder whose shift is open: on the access screen, on the sell
// screen with a product in the basket, over the basket's quantity dialog and with the payment
// page open. The program runs inside bus_session.sh, which gives it the display and the buses.
#include "road/road_steps.h"
#include "window_closer.h"

#include "support/build_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace zorv {
namespace till_exit {

using namespace test;

const QString kExitReader
    = QString::fromStdString((sourceFolder() / "tests" / "atspi" / "bus_reader.py").string());

QJsonArray pressStep(const QString& role, const QString& name, const QJsonValue& where = {})
{
    return {QStringLiteral("press"), role, name, where};
}
QJsonArray awaitStep(
    const QString& role, const QString& name, int count = 1, const QJsonValue& where = {})
{
    return {QStringLiteral("await"), role, name, where, count};
}
QJsonObject describedAs(const QString& pattern)
{
    return {{QStringLiteral("description"), pattern}};
}

// Where the window is closed, and the presses that lead there from the screen the till starts
// on.
struct ExitCase {
    const char* name;
    bool shiftOpen; // the folder is signed in, with a shift open; else it is fresh
    std::vector<QJsonArray> plan;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kProduct = QStringLiteral("Product name 1");

std::vector<QJsonArray> toSellScreen()
{
    return {pressStep(QStringLiteral("*"), QStringLiteral("Sotuv")),
        pressStep(QStringLiteral("push button"), QStringLiteral("7")),
        pressStep(QStringLiteral("push button"), QStringLiteral("0")),
        pressStep(QStringLiteral("push button"), QStringLiteral("4")),
        pressStep(QStringLiteral("push button"), QStringLiteral("8")),
        pressStep(QStringLiteral("list item"), QStringLiteral("Category name 0 (0)")),
        pressStep(QStringLiteral("list item"), kProduct, describedAs(QStringLiteral("^$"))),
        // The product's cell and its line in the basket.
        awaitStep(QStringLiteral("list item"), kProduct, 2)};
}

std::vector<QJsonArray> then(std::vector<QJsonArray> steps, const std::vector<QJsonArray>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

std::vector<ExitCase> exitCases()
{
    return {
        {"SignInPage", false,
            {awaitStep(QStringLiteral("push button"), QStringLiteral("Ish rejimi: Developer"))}},
        {"AccessScreen", true, {awaitStep(QStringLiteral("*"), QStringLiteral("Sotuv"))}},
        {"SellScreen", true, toSellScreen()},
        {"QuantityDialog", true,
            then(toSellScreen(),
                {pressStep(
                     QStringLiteral("list item"), kProduct, describedAs(QStringLiteral("^№ 1;"))),
                    awaitStep(QStringLiteral("text"), QStringLiteral("Barchasi"))})},
        {"PaymentPage", true,
            then(toSellScreen(),
                {pressStep(QStringLiteral("*"), QStringLiteral("Tolov (F5)")),
                    awaitStep(QStringLiteral("*"), QStringLiteral("Izoh"))})}};
}

// A data folder signed in, with the sample catalogue downloaded and a shift open, made once by
// walking the road in this process: each case starts on a copy of it.
class PreparedFolder {
public:
    static const std::filesystem::path& home()
    {
        static PreparedFolder folder;
        return folder.dir_.path();
    }

private:
    PreparedFolder()
    {
        // The shift is opened today, as the program's own clock will read it.
        TillRoad road(dir_.path(), QDateTime::currentDateTime());
        if (road.start() != QStringLiteral("AuthPage")) {
            throw RoadError("a fresh folder did not start on the sign-in");
        }
        signIn(road);
        chooseStoreAndCashBox(road);
        enterLevel(road, AccessLevelEnum::sell);
        openShift(road);
        road.stop();
    }
    TempDir dir_;
};

// Runs the reader on the program of that process; throws when it does not get through.
void driveOverTheBus(qint64 pid, const std::vector<QJsonArray>& steps)
{
    QJsonArray plan;
    for (const QJsonArray& step : steps) {
        plan.append(step);
    }
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
        {kExitReader, QString::number(pid),
            QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact))});
    if (!reader.waitForFinished(900000)) {
        reader.kill();
        reader.waitForFinished();
        throw RoadError("the bus reader did not end");
    }
    const QByteArray out = reader.readAllStandardOutput();
    const QJsonObject said = QJsonDocument::fromJson(out).object();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0
        || !said.contains(QStringLiteral("reads"))) {
        throw RoadError("the bus reader: " + out.toStdString() + " "
            + reader.readAllStandardError().toStdString());
    }
}

class TillExit : public ::testing::TestWithParam<ExitCase> { };

TEST_P(TillExit, EndsCleanWhenItsWindowIsClosed)
{
    const ExitCase c = GetParam();
    ASSERT_EQ(qgetenv("ZORV_BUS_SESSION"), QByteArray("inside"))
        << "run the program through tests/atspi/bus_session.sh";
    const auto program = buildFolder() / "zorv-pos";
    ASSERT_TRUE(std::filesystem::exists(program)) << "build the program before its tests";

    TempDir home;
    if (c.shiftOpen) {
        try {
            std::filesystem::copy(PreparedFolder::home(), home.path(),
                std::filesystem::copy_options::recursive
                    | std::filesystem::copy_options::overwrite_existing);
        } catch (const RoadError& e) {
            FAIL() << "preparing the folder: " << e.what();
        }
    }

    QProcess till;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.path().string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    till.setProcessEnvironment(env);
    till.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(till.waitForStarted(60000));
    QString err;
    const auto stopTill = [&] {
        if (till.state() != QProcess::NotRunning) {
            till.kill();
            till.waitForFinished();
        }
        err += QString::fromUtf8(till.readAllStandardError());
    };

    try {
        driveOverTheBus(till.processId(), c.plan);
    } catch (const RoadError& e) {
        stopTill();
        FAIL() << e.what() << "\n" << err.toStdString();
    }

    // The window closed as its close button closes it; the program ends by itself.
    WindowCloser closer;
    EXPECT_GE(closer.closeWindowsOf(till.processId()), 1) << "no window of the till found";
    const bool ended = waitUntil(
        [&] {
            till.waitForFinished(50);
            err += QString::fromUtf8(till.readAllStandardError());
            return till.state() == QProcess::NotRunning;
        },
        300000);
    EXPECT_TRUE(ended) << "the till went on after its window closed";
    stopTill();
    EXPECT_EQ(till.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(till.exitCode(), 0) << err.toStdString();
    for (const char* report : {"LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"}) {
        EXPECT_FALSE(err.contains(QLatin1String(report))) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TillExit, ::testing::ValuesIn(exitCases()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace till_exit
} // namespace zorv
