// Main of the Qt test programs: one QApplication on the offscreen platform,
// with a private data folder so no test touches the user's real one, and the
// shared components' accessibility installed.
#include "temp_dir.h"

#include "app/accessibility/accessible_components.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto dataHome = std::make_unique<zorv::test::TempDir>();
    ::setenv("XDG_DATA_HOME", dataHome->path().c_str(), 1);
    QApplication app(argc, argv);
    // As the application frame does, so that components built without one speak too.
    zorv::installAccessibleComponents();
    return RUN_ALL_TESTS();
}
