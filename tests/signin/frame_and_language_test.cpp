// The sign-in frame's proportions at both screen sizes, and the sign-in page following a change
// of language while it is open.
#include "features/authentication/presentation/widgets/resend_code_button.h"
#include "features/common/presentation/widgets/app_copyright_widget.h"
#include "features/common/presentation/widgets/logo_widget.h"

#include "signin_driver.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <QLabel>
#include <QPointer>

#include <cmath>

namespace zorv {
namespace {

using namespace test;

// Parameterized over kScreens, so each frame check below runs once per screen size.
class SigninFrame : public ::testing::TestWithParam<ScreenSize> { };

TEST_P(SigninFrame, SharesTheFreeHeightAndScalesLogoAndCardWithTheWindow)
{
    const ScreenSize screen = GetParam();
    SigninStage stage({kUzbek, screen});
    auto* frame = authPage(stage)->frame();
    ASSERT_EQ(frame->size(), QSize(screen.width, screen.height));
    const QRect logo = frame->logo()->geometry();
    const QRect card = frame->card()->geometry();
    const QRect footer = frame->findChild<AppCopyrightWidget*>()->geometry();

    // Logo and card widths scale with the window width against a 1280-wide base, within one pixel.
    EXPECT_NEAR(logo.width(), screen.width * 242.0 / 1280, 1);
    EXPECT_NEAR(card.width(), screen.width * 502.0 / 1280, 1);
    EXPECT_NEAR(card.center().x(), screen.width / 2.0, 1);
    EXPECT_NEAR(logo.center().x(), screen.width / 2.0, 1);

    // Free height is what the logo, card and footer leave. Its four gaps split it 334:52:273:41,
    // which sums to 700, so with free = 350 the logo sits near y = 167.
    const double free = screen.height - logo.height() - card.height() - footer.height();
    ASSERT_GT(free, 0);
    EXPECT_NEAR(logo.top(), free * 334 / 700, 2);
    // QRect::bottom() is top + height - 1, so the extra 1 makes this the true pixel gap between
    // logo and card.
    EXPECT_NEAR(card.top() - logo.bottom() - 1, free * 52 / 700, 2);
    EXPECT_NEAR(footer.top() - card.bottom() - 1, free * 273 / 700, 2);
    EXPECT_NEAR(screen.height - footer.bottom() - 1, free * 41 / 700, 3);

    // The card grows with its step and the column stays in proportion.
    toCodeStep(stage);
    const QRect taller = frame->card()->geometry();
    EXPECT_GT(taller.height(), card.height());
    // After the card grows on the code step, the logo's top share is recomputed from the smaller
    // free height, so the split must follow the card's new size.
    const double lessFree = screen.height - logo.height() - taller.height() - footer.height();
    EXPECT_NEAR(frame->logo()->geometry().top(), lessFree * 334 / 700, 2);
    // The back button stands in the corner, whole.
    auto* back = frame->backButton();
    ASSERT_NE(back, nullptr);
    // The pill's minimum height scales with screen height against a 1024 base, e.g. 768 gives
    // round(42.0) = 42.
    EXPECT_GE(back->button()->pill()->height(),
        static_cast<int>(std::lround(screen.height * 56.0 / 1024)));
    // The button's origin, mapped into frame coordinates, must lie in the left quarter.
    EXPECT_LT(back->mapTo(frame, QPoint(0, 0)).x(), screen.width / 4);
}

// Each instantiation is named after its screen, and the name must form a valid test name.
INSTANTIATE_TEST_SUITE_P(Screens, SigninFrame, ::testing::ValuesIn(kScreens),
    [](const auto& info) { return info.param.name().toStdString(); });

TEST(SignInPage, FollowsAChangeOfLanguageOnTheStepItShows)
{
    SigninStage stage({kUzbek, kScreens[0]});
    auto* page = authPage(stage);
    toCodeStep(stage);
    EXPECT_EQ(page->mainButton()->params().label, QStringLiteral("Davom etish"));
    // QPointer turns null if the button is destroyed, so the later checks can tell whether the
    // same button survived the language change.
    const QPointer<ResendCodeButton> resend = page->smsCodeStep()->resendButton();
    const int left = resend->secondsLeft();
    stage.advance(std::chrono::seconds(7));
    ASSERT_EQ(resend->secondsLeft(), left - 7);

    LanguageProvider::instance()->changeLanguage(kRussian);
    drainEvents();
    EXPECT_EQ(page->mainButton()->params().label, QStringLiteral("Продолжить"));
    // The typed code stays in the field through the change of language.
    EXPECT_EQ(page->smsCodeStep()->field()->text(), QStringLiteral("705284"));
    EXPECT_EQ(page->smsCodeStep()->resendButton()->resendTap()->accessibleName(),
        QStringLiteral("Отправить код повторно"));
    EXPECT_EQ(page->smsCodeStep()->resendButton()->resendText(),
        QStringLiteral("Отправить код повторно"));
    // The countdown runs on from where it was, second by second.
    ASSERT_EQ(page->smsCodeStep()->resendButton(), resend.data());
    EXPECT_EQ(resend->secondsLeft(), left - 7);
    stage.advance(std::chrono::seconds(1));
    EXPECT_EQ(resend->secondsLeft(), left - 8);
    EXPECT_EQ(
        resend->countdownText(), QStringLiteral("00:%1").arg(left - 8, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->frame()->backButton()->button())
                  ->text(QAccessible::Name),
        QStringLiteral("Назад"));
    stage.shot(QStringLiteral("language_switched_on_code_step"));

    // The messages of the next request are Russian too.
    key(page->smsCodeStep()->field(), Qt::Key_Return);
    // Return on the code field sends the next request, whose loading text must already be Russian.
    EXPECT_EQ(loadingText(page), QStringLiteral("Проверка данных..."));
}

} // namespace
} // namespace zorv
