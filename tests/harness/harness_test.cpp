// The test harness itself: parallel test processes must never share a folder,
// and the Qt suites must never reach the user's real data folder or display.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

#include <fstream>

namespace {

TEST(TempDir, IsFreshAndRemovedWithItsContents)
{
    std::filesystem::path kept;
    {
        zorv::test::TempDir a;
        zorv::test::TempDir b;
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(std::filesystem::is_empty(a.path()));
        std::filesystem::create_directories(a / "box" / "inner");
        std::ofstream(a / "box" / "inner" / "f.nusk") << "x";
        kept = a.path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(QtTestMain, RunsOffscreenWithAPrivateDataFolder)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const auto data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_TRUE(data.contains(QStringLiteral("zorv-test-"))) << data.toStdString();
}

} // namespace
