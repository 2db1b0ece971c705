// Tapping a copyable text copies it and tells the cashier so.
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"
#include "features/common/presentation/widgets/texts/app_copyable_text.h"

#include "wait_until.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

namespace zorv {
namespace {

TEST(AppCopyableText, EachTapCopiesTheTextAndAsksForASnackBarMessage)
{
    QWidget window;
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* copyable = new AppCopyableText(QStringLiteral("ID: 000001"), {.size = 18});
    layout->addWidget(copyable);
    window.show();
    // The clipboard is preset so that a passing check proves the tap itself wrote the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::mouseClick(copyable, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ID: 000001"));
    // The host is looked up for the window, which is where the tapped text's message is expected
    // to appear.
    SnackBarHost& host = SnackBarHost::of(&window);
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.currentText(), QStringLiteral("Copied to clipboard"));
    EXPECT_TRUE(host.current()->isVisible());
    // Across the bottom of the window.
    EXPECT_EQ(host.current()->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(host.current()->width(), window.width());

    // The clipboard is reset again so the second check proves the second tap copies the text anew.
    QGuiApplication::clipboard()->setText(QStringLiteral("between"));
    QTest::mouseClick(copyable, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ID: 000001"));
    EXPECT_EQ(host.requested(), 2);
    EXPECT_EQ(host.waiting(), 1) << "the second message waits for the first";
}

TEST(AppCopyableText, DrawsWhiteUnlessGivenAColour)
{
    AppCopyableText plain(QStringLiteral("x"));
    EXPECT_EQ(plain.text()->colour().rgba(), 0xFFFFFFFFu);
    AppCopyableText coloured(QStringLiteral("x"), {.weight = 700, .colour = QColor(0xFF3B81F4u)});
    EXPECT_EQ(coloured.text()->colour().rgba(), 0xFF3B81F4u);
    // A weight of 700 given in the options is expected to come out as the font's bold weight.
    EXPECT_EQ(coloured.text()->font().weight(), QFont::Bold);
}

TEST(SnackBarHost, ShowsQueuedMessagesOneAfterTheOther)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    SnackBarHost& host = SnackBarHost::of(&window);
    // Short 30 ms durations keep the waits brief: the first message shows at once, the second
    // waits, takes over when the first expires, and then leaves the host empty.
    host.show(QStringLiteral("first"), std::chrono::milliseconds(30));
    host.show(QStringLiteral("second"), std::chrono::milliseconds(30));
    EXPECT_EQ(host.currentText(), QStringLiteral("first"));
    EXPECT_EQ(host.waiting(), 1);
    EXPECT_TRUE(test::waitUntil([&] { return host.currentText() == QStringLiteral("second"); }));
    EXPECT_EQ(host.waiting(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return host.current() == nullptr; }));
}

} // namespace
} // namespace zorv
