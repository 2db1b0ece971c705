// Main of the Qt test programs: one QApplication on the offscreen platform,
// with a private data folder so no test touches the user's real one, the
// shared components' accessibility and the key layer installed, and a network check that never
// asks the machine's resolver (a test that cares installs its own answer).
#include "temp_dir.h"

#include "app/accessibility/accessible_components.h"
#include "utils/platform/host_lookup.h"
#include "utils/shortcuts/shortcuts.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace {

// The back office's host resolves at once. The system resolver would make a screen's network
// state depend on the machine (a closed network, a slow resolver), and a lookup still under way
// when the program ends is never freed.
class ResolvingLookup final : public zorv::HostLookup {
public:
    QCoro::Task<QStringList> lookUp(QString) override
    {
        co_return QStringList {QStringLiteral("192.0.2.1")};
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto dataHome = std::make_unique<zorv::test::TempDir>();
    ::setenv("XDG_DATA_HOME", dataHome->path().c_str(), 1);
    QApplication app(argc, argv);
    // As the application frame does, so that components built without one speak too.
    zorv::installAccessibleComponents();
    zorv::installShortcutLayer();
    ResolvingLookup lookup;
    const zorv::ScopedHostLookup lookupScope(lookup);
    return RUN_ALL_TESTS();
}
