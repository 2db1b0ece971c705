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
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <utility>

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

// Each case starts with no mouse button and no modifier key held. The till's test programs
// run many cases in one process, and a case whose press lost its release (the widget under it
// went away between the two) would leave the button held for the next: Qt then sends that case
// no hover and no enter.
class ReleaseHeldInput final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
        if (buttons == Qt::NoButton && modifiers == Qt::NoModifier) {
            return;
        }
        QWindow window;
        window.setGeometry(0, 0, 10, 10);
        window.show();
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (buttons.testFlag(button)) {
                QTest::mouseRelease(&window, button, modifiers, QPoint(1, 1));
            }
        }
        const std::pair<Qt::KeyboardModifier, Qt::Key> keys[]
            = {{Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
                {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta}};
        for (const auto& [modifier, key] : keys) {
            if (QGuiApplication::keyboardModifiers().testFlag(modifier)) {
                QTest::keyRelease(&window, key, QGuiApplication::keyboardModifiers());
            }
        }
        window.hide();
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldInput);
    return RUN_ALL_TESTS();
}
