// The sign-in page's steps, failures, resets and the working-mode switch, through the real
// window, on the program clock; failures come from a scripted back office.
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/authentication/domain/auth_use_case.h"
#include "features/authentication/domain/working_mode.h"
#include "features/authentication/presentation/widgets/resend_code_button.h"
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"
#include "l10n/texts/storage.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "scripted_backend.h"
#include "shell/held_element.h"
#include "signin_driver.h"
#include "support/faulty_box_files.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace zorv {
namespace {

using namespace test;

// Opening the page resets the sign-in preferences: the organization and store ids become -1 and
// each of the seven text keys becomes empty, while cashBoxName keeps its value. The values are
// read after the restart, so they are the ones saved.
TEST(SignInPage, OpeningItResetsTheSignInPreferencesAndLeavesTheOthers)
{
    SigninStage stage;
    Pref::setInt(PrefKeys::current_organization_id, 3);
    Pref::setInt(PrefKeys::current_store_id, 4);
    for (const char* k : {PrefKeys::current_token_for_headers, PrefKeys::get_last_update,
             PrefKeys::lastSyncTimeOfBrands, PrefKeys::lastSyncTimeOfCategories,
             PrefKeys::lastSyncTimeOfClients, PrefKeys::lastSyncTimeOfUsers,
             PrefKeys::lastSyncTimeOfProducts}) {
        Pref::setString(k, "kept before");
    }
    Pref::setString(PrefKeys::cashBoxName, "CashBox model 1");

    AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::auth));
    drainEvents();
    ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    stage.restart(); // what reached the file
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, 0), -1);
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, 0), -1);
    for (const char* k : {PrefKeys::current_token_for_headers, PrefKeys::get_last_update,
             PrefKeys::lastSyncTimeOfBrands, PrefKeys::lastSyncTimeOfCategories,
             PrefKeys::lastSyncTimeOfClients, PrefKeys::lastSyncTimeOfUsers,
             PrefKeys::lastSyncTimeOfProducts}) {
        // The "absent" default never comes back: each key is stored as an empty string, not
        // removed.
        EXPECT_EQ(Pref::getString(k, "absent"), "") << k;
    }
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 1");
}

// The nine are the two ids and the seven text keys. The test runs in both languages because the
// failure text is checked in each.
TEST(SignInPage, AFailedResetChangesNoneOfTheNineAndIsToldBeforeTheOrganizationChoice)
{
    const std::vector<const char*> textKeys = {PrefKeys::current_token_for_headers,
        PrefKeys::get_last_update, PrefKeys::lastSyncTimeOfBrands,
        PrefKeys::lastSyncTimeOfCategories, PrefKeys::lastSyncTimeOfClients,
        PrefKeys::lastSyncTimeOfUsers, PrefKeys::lastSyncTimeOfProducts};
    for (const int language : {kUzbek, kRussian}) {
        SigninStage stage({language, kScreens[0]});
        Pref::setInt(PrefKeys::current_organization_id, 3);
        Pref::setInt(PrefKeys::current_store_id, 4);
        for (const char* k : textKeys) {
            Pref::setString(k, "kept before");
        }
        // Watches the box files under the stage's data folder; failWrite decides, for each write,
        // whether it fails.
        FaultyBoxFiles faulty(stage.dataFolder());
        // Any write that resets the last of them fails.
        faulty.files->failWrite
            = [](const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
                  return FaultyBoxFiles::ofBox(file, "prefs")
                      && FaultyBoxFiles::holds(bytes, PrefKeys::lastSyncTimeOfProducts);
              };
        AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::auth));
        drainEvents();
        // Failing to reset on opening does not stop the page, and the ids still at 3 and 4 show
        // the reset was all or nothing.
        ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"}) << "the page opens all the same";
        EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, 0), 3) << "no half reset";
        EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, 0), 4);
        for (const char* k : textKeys) {
            EXPECT_EQ(Pref::getString(k, "absent"), "kept before") << k;
        }

        // Signing in needs the reset: it is written again before the organizations, and its
        // failure is told there.
        logIn(stage);
        stage.advance(500ms);
        EXPECT_EQ(stage.pageNames(), QStringList {"AuthPage"});
        ASSERT_EQ(statusOf(stage), AuthStateStatus::fail);
        const bool uzbek = language == kUzbek;
        EXPECT_EQ(errorText(authPage(stage)),
            QString::fromUtf8(uzbek ? "Oldingi kirish ma'lumotlari tozalanmadi: "
                                    : "Данные прежнего входа не очищены: ")
                + QString::fromUtf8(uzbek ? texts::kStorageOther.uz : texts::kStorageOther.ru));
        stage.shot(QStringLiteral("fail_reset_not_saved"));

        // With writes allowed again, the retry button leads back to the phone step, and a second
        // sign-in reaches the organization choice with the reset saved.
        faulty.files->failWrite = {};
        click(authPage(stage)->mainButton()->tap());
        ASSERT_EQ(statusOf(stage), AuthStateStatus::phone);
        logIn(stage);
        stage.advance(500ms);
        EXPECT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});
        stage.restart(); // what reached the file
        EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, 0), -1);
        EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, 0), -1);
        for (const char* k : textKeys) {
            EXPECT_EQ(Pref::getString(k, "absent"), "") << k;
        }
    }
}

TEST(SignInPage, RequestsCarryTheClearedNumberTheCodeAndThePassword)
{
    ScriptedBackend backend;
    SigninStage stage;
    logIn(stage, QStringLiteral("pass-word"));
    stage.advance(500ms);

    // Four requests go out in order: send phone, verify code, log in, get-me. The phone is the
    // field's starting number (90) 123-45-67, sent as its digits behind 998, 998901234567; the
    // code 705284 and the password ride in the later bodies.
    ASSERT_EQ(backend.requests.size(), 4u);
    const auto& phone = backend.requests[0];
    EXPECT_EQ(phone.method, "POST");
    EXPECT_EQ(phone.path, AuthUseCase::kSendPhonePath);
    EXPECT_EQ(phone.body.dump(), R"({"phone":"998901234567","reason":"auth"})");
    const auto& code = backend.requests[1];
    EXPECT_EQ(code.path, AuthUseCase::kVerifyCodePath);
    // dump() compares the whole JSON text, so key order and every field, the empty otp_session_id
    // included, must match.
    EXPECT_EQ(code.body.dump(), R"({"phone":"998901234567","code":"705284","otp_session_id":""})");
    const auto& login = backend.requests[2];
    EXPECT_EQ(login.path, AuthUseCase::kLoginPath);
    EXPECT_EQ(login.body.dump(),
        R"({"phone":"998901234567","code":"705284","otp_session_id":"","password":"pass-word"})");
    EXPECT_EQ(backend.requests[3].method, "GET");
    EXPECT_EQ(backend.requests[3].path, AuthUseCase::kGetMePath);
}

// A number pasted into the phone field, its country code with it or not, in the ways it is
// written: the field shows it without the code and the request carries it once.
TEST(SignInPage, APastedNumberIsTakenWithoutItsCountryCode)
{
    const struct {
        const char* pasted;
        const char* shown;
        const char* sent;
    } cases[] = {
        {"+998 97 700 11 22", "(97) 700-11-22", "998977001122"},
        {"998977001122", "(97) 700-11-22", "998977001122"},
        {"+998 (97) 700-11-22", "(97) 700-11-22", "998977001122"},
        {"977001122", "(97) 700-11-22", "998977001122"},
        {"(99) 890-12-34", "(99) 890-12-34", "998998901234"},
    };
    // For "+998 97 700 11 22" the digits are 998977001122. The leading 998 goes, the nine left
    // show as (97) 700-11-22, and the request puts 998 back once. Nine bare digits take the same
    // path without the cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        ScriptedBackend backend;
        SigninStage stage;
        auto* page = authPage(stage);
        auto* phone = page->phoneStep()->field();
        phone->setFocus();
        // Focus and a full selection make the paste replace the starting number instead of adding
        // to it.
        phone->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        // Ctrl+V goes through the field's own paste from the clipboard, the way a cashier pastes.
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(phone->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(page->bloc().state().phoneNumber, QString::fromUtf8(c.shown));
        key(phone, Qt::Key_Return);
        stage.advance(500ms);
        ASSERT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath).size(), 1u);
        EXPECT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath)[0].body["phone"], c.sent);
    }
}

struct FailureCase {
    const char* name;
    const char* failingPath;
    const char* message;
    const char* shown; // the failure step's text
    AuthStateStatus afterRetry; // where its button leads
};

class SignInFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(SignInFailure, ShowsItsMessageAndTheRetryLeadsBackToTheRightStep)
{
    const FailureCase& c = GetParam();
    ScriptedBackend backend;
    // Only the next request to the case's path fails; the steps before it answer normally.
    backend.failNext(c.failingPath, c.message);
    SigninStage stage;
    auto* page = authPage(stage);
    // A number of our own, so a return to the first step shows the sample again.
    auto* phone = page->phoneStep()->field();
    phone->selectAll();
    key(phone, Qt::Key_Backspace);
    type(phone, QStringLiteral("977001122"));
    // Each step as far as the road goes before the failure.
    key(phone, Qt::Key_Return);
    stage.advance(500ms);
    // Each later step runs only if the road got there; a failure on an earlier request leaves the
    // status at fail and skips the rest.
    if (statusOf(stage) == AuthStateStatus::smsCode) {
        key(page->smsCodeStep()->field(), Qt::Key_Return);
        stage.advance(500ms);
    }
    if (statusOf(stage) == AuthStateStatus::password) {
        type(page->passwordStep()->field(), QStringLiteral("secret1"));
        key(page->passwordStep()->field(), Qt::Key_Return);
        // One second here because two requests follow the password step, log-in then get-me, each
        // taking its 500 ms.
        stage.advance(1s);
    }

    ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    ASSERT_EQ(statusOf(stage), AuthStateStatus::fail);
    EXPECT_EQ(errorText(page), QString::fromUtf8(c.shown));
    EXPECT_EQ(page->mainButton()->params().label, QStringLiteral("Qayta urinish"));
    EXPECT_FALSE(page->mainButton()->params().disabled);
    stage.shot(QStringLiteral("fail_%1").arg(QString::fromUtf8(c.name)));

    click(page->mainButton()->tap());
    EXPECT_EQ(statusOf(stage), c.afterRetry);
    const auto& state = page->bloc().state();
    // Back on the phone step the form starts over: the starting number returns and the password is
    // cleared. On the code or password step the typed number and the code stay, and both
    // wrong-entry flags are off.
    if (c.afterRetry == AuthStateStatus::phone) {
        EXPECT_EQ(state.phoneNumber, QStringLiteral("(90) 123-45-67"));
        EXPECT_EQ(page->phoneStep()->field()->text(), QStringLiteral("(90) 123-45-67"));
        EXPECT_TRUE(state.password.isEmpty());
    } else {
        EXPECT_EQ(state.phoneNumber, QStringLiteral("(97) 700-11-22"));
        EXPECT_EQ(state.smsCode, QStringLiteral("705284"));
        EXPECT_FALSE(state.isIncorrectSmsCodeEntered);
        EXPECT_FALSE(state.isPasswordWrong);
    }
    if (c.afterRetry == AuthStateStatus::smsCode) {
        EXPECT_EQ(page->smsCodeStep()->field()->text(), QStringLiteral("705284"));
    }
    if (c.afterRetry == AuthStateStatus::password) {
        EXPECT_EQ(page->passwordStep()->field()->text(), QStringLiteral("secret1"));
    }
}

// Two texts are fixed. A code reply containing app.otp.incorrect shows the wrong-code text and
// returns to the code step. A get-me failure "empty" shows the no-organization text and an empty
// message the no-internet text, while "Empty" with a capital is shown as sent, so that match tells
// case apart. A phone failure prefixes its message, a 401 log-in reply returns to the password
// step, and the other failures go back to the phone step.
INSTANTIATE_TEST_SUITE_P(Replies, SignInFailure,
    ::testing::Values(FailureCase {"phone", AuthUseCase::kSendPhonePath, "timeout",
                          "RAQAM JO'NATISHDA HATOLIK: timeout", AuthStateStatus::phone},
        FailureCase {"wrong_code", AuthUseCase::kVerifyCodePath, "error app.otp.incorrect here",
            "Sms ko'dni noto'g'ri kiritdingiz!!!", AuthStateStatus::smsCode},
        FailureCase {"code_other", AuthUseCase::kVerifyCodePath, "otp expired", "otp expired",
            AuthStateStatus::phone},
        FailureCase {"wrong_password", AuthUseCase::kLoginPath, "401: Неверный логин или пароль",
            "401: Неверный логин или пароль", AuthStateStatus::password},
        FailureCase {
            "login_other", AuthUseCase::kLoginPath, "blocked", "blocked", AuthStateStatus::phone},
        FailureCase {"no_organization", AuthUseCase::kGetMePath, "empty",
            "Mazkur xodim uchun tashkilot biriktirilmagan", AuthStateStatus::phone},
        FailureCase {"no_internet", AuthUseCase::kGetMePath, "", "Internet aloqasi mavjud emas",
            AuthStateStatus::phone},
        FailureCase {
            "capital_empty", AuthUseCase::kGetMePath, "Empty", "Empty", AuthStateStatus::phone}),
    [](const auto& info) { return std::string(info.param.name); });

struct PendingCase {
    const char* name;
    int requestsBeforeBack; // how far the road went: 1 phone, 2 code, 4 get-me
    bool heldReply; // the reply itself is pending, else its 500 ms are
};

class BackWhilePending : public ::testing::TestWithParam<PendingCase> { };

TEST_P(BackWhilePending, ReturnsToThePhoneStepAndNothingOfTheOldRequestAppears)
{
    const PendingCase& c = GetParam();
    ScriptedBackend backend;
    const char* paths[] = {AuthUseCase::kSendPhonePath, AuthUseCase::kVerifyCodePath,
        AuthUseCase::kLoginPath, AuthUseCase::kGetMePath};
    // requestsBeforeBack picks the path still pending: 1 the phone, 2 the code, 4 get-me. Log-in,
    // the third, is never left pending here.
    const std::string pendingPath = paths[c.requestsBeforeBack - 1];
    // With heldReply the reply itself waits until release(); without it the request is answered,
    // but its 500 ms have not passed when back is pressed.
    if (c.heldReply) {
        backend.holdNext(pendingPath);
    }
    SigninStage stage;
    auto* page = authPage(stage);
    auto* phone = page->phoneStep()->field();
    phone->selectAll();
    key(phone, Qt::Key_Backspace);
    type(phone, QStringLiteral("935551217"));
    key(phone, Qt::Key_Return);
    // Time moves only to finish the steps before the pending one, so the last request is still
    // open when the checks below run.
    if (c.requestsBeforeBack >= 2) {
        stage.advance(500ms);
        key(page->smsCodeStep()->field(), Qt::Key_Return);
    }
    if (c.requestsBeforeBack >= 4) {
        stage.advance(500ms);
        type(page->passwordStep()->field(), QStringLiteral("secret1"));
        key(page->passwordStep()->field(), Qt::Key_Return);
        stage.advance(500ms); // log-in done: get-me starts
    }
    // Exactly as many requests as the case names and a loading page, so back is pressed in the
    // middle of one.
    ASSERT_EQ(backend.requests.size(), static_cast<std::size_t>(c.requestsBeforeBack));
    ASSERT_EQ(statusOf(stage), AuthStateStatus::loading);
    ASSERT_TRUE(page->frame()->hasBackAction());
    stage.shot(QStringLiteral("pending_%1").arg(QString::fromUtf8(c.name)));

    // Back during loading returns to the phone step with the starting number in an enabled field.
    pressBack(page->frame());
    EXPECT_EQ(statusOf(stage), AuthStateStatus::phone);
    EXPECT_EQ(page->phoneStep()->field()->text(), QStringLiteral("(90) 123-45-67"));
    EXPECT_TRUE(page->phoneStep()->field()->isEnabled());

    // A held reply is let through only after back, then two seconds pass. Neither the released
    // reply nor a finished delay may move the page or send the next request.
    if (c.heldReply) {
        backend.release(pendingPath);
        drainEvents();
    }
    stage.advance(2s);
    EXPECT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    EXPECT_EQ(statusOf(stage), AuthStateStatus::phone);
    // No code step widget means the old reply built nothing.
    EXPECT_EQ(page->smsCodeStep(), nullptr);
    EXPECT_EQ(backend.requests.size(), static_cast<std::size_t>(c.requestsBeforeBack))
        << "no further request of the old road";
}

INSTANTIATE_TEST_SUITE_P(Requests, BackWhilePending,
    ::testing::Values(PendingCase {"phone_wait", 1, false}, PendingCase {"phone_reply", 1, true},
        PendingCase {"code_wait", 2, false}, PendingCase {"code_reply", 2, true},
        PendingCase {"get_me_wait", 4, false}, PendingCase {"get_me_reply", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignInPage, ACodeThatLostADigitIsNeitherPressedNorEntered)
{
    ScriptedBackend backend;
    SigninStage stage;
    auto* page = authPage(stage);
    // toCodeStep leaves the full code 705284 in the field, so the main button starts enabled.
    toCodeStep(stage);
    auto* code = page->smsCodeStep()->field();
    EXPECT_FALSE(page->mainButton()->params().disabled);

    // Five digits disable the button. A click and Return both do nothing, focus stays on the
    // field, and no verify request goes out.
    key(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("70528"));
    EXPECT_TRUE(page->mainButton()->params().disabled);
    click(page->mainButton()->tap());
    key(code, Qt::Key_Return);
    EXPECT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_TRUE(backend.requestsTo(AuthUseCase::kVerifyCodePath).empty());

    // Letters and a seventh digit do not enter the field; typing never submits.
    type(code, QStringLiteral("a9"));
    EXPECT_EQ(code->text(), QStringLiteral("705289"));
    // The field holds at most six digits, so a seventh is dropped.
    type(code, QStringLiteral("1"));
    EXPECT_EQ(code->text(), QStringLiteral("705289"));
    // A second after the field filled, the step is unchanged: only the button submits.
    stage.advance(1s);
    EXPECT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    click(page->mainButton()->tap());
    EXPECT_EQ(statusOf(stage), AuthStateStatus::loading);
    ASSERT_EQ(backend.requestsTo(AuthUseCase::kVerifyCodePath).size(), 1u);
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kVerifyCodePath)[0].body["code"], "705289");
}

TEST(SignInPage, TheResendLinkCountsDownAMinuteAndResendsAtAnyTime)
{
    ScriptedBackend backend;
    SigninStage stage;
    auto* page = authPage(stage);
    toCodeStep(stage);
    auto* resend = page->smsCodeStep()->resendButton();
    // The countdown starts at a minute and drops one per second. After 51 s it reads 00:09, and
    // after 60 s it reads 00:00 while still counting. Only the 61st second ends it and hides the
    // label.
    EXPECT_EQ(resend->countdownText(), QStringLiteral("01:00"));
    EXPECT_TRUE(resend->countdownLabel()->isVisible());
    stage.advance(1s);
    EXPECT_EQ(resend->countdownText(), QStringLiteral("00:59"));
    stage.advance(50s);
    EXPECT_EQ(resend->countdownText(), QStringLiteral("00:09"));
    stage.advance(9s);
    EXPECT_EQ(resend->countdownText(), QStringLiteral("00:00"));
    EXPECT_TRUE(resend->isCounting());
    stage.advance(1s);
    EXPECT_FALSE(resend->isCounting());
    EXPECT_FALSE(resend->countdownLabel()->isVisible());
    stage.shot(QStringLiteral("resend_ready"));

    // Resend sends the phone again: a loading step with its own text, then after 500 ms the code
    // step with the countdown back at 01:00.
    click(resend->resendTap());
    EXPECT_EQ(statusOf(stage), AuthStateStatus::loading);
    EXPECT_EQ(loadingText(page), QStringLiteral("Tasdiqlash kodi jo'natilmoqda..."));
    stage.advance(500ms);
    ASSERT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    resend = page->smsCodeStep()->resendButton();
    EXPECT_EQ(resend->countdownText(), QStringLiteral("01:00")) << "a fresh countdown";

    // While counting too.
    click(resend->resendTap());
    stage.advance(500ms);
    EXPECT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    // Three phone requests: the one toCodeStep made and the two resends, the second pressed while
    // the countdown ran.
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath).size(), 3u);
}

TEST(SignInPage, ThePasswordIsShownWithItsEyeAndHiddenAgain)
{
    SigninStage stage;
    auto* page = authPage(stage);
    toPasswordStep(stage);
    auto* step = page->passwordStep();
    type(step->field(), QStringLiteral("secret1"));
    EXPECT_EQ(step->field()->echoMode(), QLineEdit::Password);
    QToolButton* eye = nullptr;
    // QLineEdit shows each of its actions as a QToolButton child; the eye is the one whose default
    // action is the step's eyeAction.
    for (auto* button : step->field()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == step->eyeAction()) {
            eye = button;
        }
    }
    ASSERT_NE(eye, nullptr);
    click(eye);
    EXPECT_EQ(step->field()->echoMode(), QLineEdit::Normal);
    stage.shot(QStringLiteral("password_shown"));
    click(eye);
    EXPECT_EQ(step->field()->echoMode(), QLineEdit::Password);
}

TEST(SignInPage, TheFieldsPicturesArePicturesNamedByWhatTheyStandForAndTheEyeSaysWhatItDoes)
{
    for (int language : {kUzbek, kRussian}) {
        const bool uz = language == kUzbek;
        SCOPED_TRACE(uz ? "uz" : "ru");
        SigninStage stage({language, kScreens[0]});
        auto* page = authPage(stage);
        // Reads what a screen reader gets for a widget through Qt's accessibility layer.
        const auto of = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
        toCodeStep(stage);
        // The code field has one icon; as a Graphic with no actions, it is announced by name but
        // offers nothing to press.
        const auto codeIcons = page->smsCodeStep()->field()->findChildren<QToolButton*>();
        ASSERT_EQ(codeIcons.size(), 1);
        EXPECT_EQ(of(codeIcons.first())->role(), QAccessible::Graphic)
            << "the message icon does nothing";
        EXPECT_TRUE(of(codeIcons.first())->actionInterface() == nullptr
            || of(codeIcons.first())->actionInterface()->actionNames().isEmpty());
        EXPECT_EQ(of(codeIcons.first())->text(QAccessible::Name),
            uz ? QStringLiteral("SMS orqali kelgan kod") : QStringLiteral("Код из СМС"))
            << "named by what it stands for";

        toPasswordStep(stage);
        auto* step = page->passwordStep();
        type(step->field(), QStringLiteral("secret1"));
        QToolButton* eye = nullptr;
        // Every icon on the password field other than the eye is the lock picture, checked for
        // role and name.
        for (auto* button : step->field()->findChildren<QToolButton*>()) {
            if (button->defaultAction() == step->eyeAction()) {
                eye = button;
            } else {
                EXPECT_EQ(of(button)->role(), QAccessible::Graphic) << "the lock icon";
                EXPECT_EQ(of(button)->text(QAccessible::Name),
                    uz ? QStringLiteral("Maxfiy so‘z") : QStringLiteral("Пароль"));
            }
        }
        ASSERT_NE(eye, nullptr);
        // Seven asterisks for the seven characters of secret1: the hidden value is reported
        // masked.
        EXPECT_EQ(of(step->field())->text(QAccessible::Value), QStringLiteral("*******"))
            << "hidden, so unsaid";
        EXPECT_EQ(of(eye)->role(), QAccessible::PushButton);
        EXPECT_EQ(of(eye)->text(QAccessible::Name),
            uz ? QStringLiteral("Maxfiy so‘zni ko‘rsatish") : QStringLiteral("Показать пароль"));
        // Pressing through the accessibility action, not a click, must also show the password and
        // turn the name into the hide text.
        of(eye)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
        EXPECT_EQ(step->field()->echoMode(), QLineEdit::Normal)
            << "the press shows it, as a tap does";
        EXPECT_EQ(of(eye)->text(QAccessible::Name),
            uz ? QStringLiteral("Maxfiy so‘zni yashirish") : QStringLiteral("Скрыть пароль"));
    }
}

TEST(WorkingModeSwitch, FlipsOneSecondAfterATapAndTwoQuickTapsEndWhereTheyBegan)
{
    SigninStage stage;
    auto* page = authPage(stage);
    // The stored mode is dev at start, so the label reads Developer and the url is the dev base
    // url.
    auto* mode = page->workingModeButton();
    EXPECT_EQ(mode->label()->text(), QStringLiteral("Developer"));
    const auto heard = [&] {
        return QAccessible::queryAccessibleInterface(mode->tap())->text(QAccessible::Name);
    };
    EXPECT_EQ(heard(), QStringLiteral("Ish rejimi: Developer")) << "what it switches, and to";
    EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "dev");
    EXPECT_EQ(Pref::getString(PrefKeys::currentUrl, ""), workingModeBaseUrl(WorkingMode::dev));

    click(mode->tap());
    EXPECT_TRUE(mode->isBusy());
    stage.shot(QStringLiteral("working_mode_busy"));
    // The flip lands exactly one second after the tap: still dev at 999 ms, stage at 1000 ms.
    stage.advance(999ms);
    EXPECT_EQ(mode->workingMode(), WorkingMode::dev);
    stage.advance(1ms);
    EXPECT_FALSE(mode->isBusy());
    EXPECT_EQ(mode->label()->text(), QStringLiteral("Stage"));
    EXPECT_EQ(heard(), QStringLiteral("Ish rejimi: Stage"));
    // The accessible name follows the language while the mode stays the same; Uzbek is restored
    // for the checks after.
    LanguageProvider::instance()->changeLanguage(LanguageProvider::russian);
    EXPECT_EQ(heard(), QStringLiteral("Режим работы: Stage"));
    LanguageProvider::instance()->changeLanguage(LanguageProvider::uzbek);
    EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");
    EXPECT_EQ(Pref::getString(PrefKeys::currentUrl, ""), workingModeBaseUrl(WorkingMode::stage));
    EXPECT_TRUE(workingModeBaseUrl(WorkingMode::stage).ends_with("/api/v1"));
    EXPECT_TRUE(workingModeBaseUrl(WorkingMode::dev).starts_with("https://"));
    stage.shot(QStringLiteral("working_mode_stage"));

    // Each tap flips the mode one second after itself. The tap at 0 turns stage into dev at 1000
    // ms, and the tap at 300 turns it back at 1300 ms, so two quick taps end on stage.
    click(mode->tap());
    stage.advance(300ms);
    click(mode->tap());
    stage.advance(700ms);
    EXPECT_EQ(mode->workingMode(), WorkingMode::dev);
    stage.advance(300ms);
    EXPECT_EQ(mode->workingMode(), WorkingMode::stage);
    EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");

    // A new page starts from what was stored; the switch gives way to back on the next step.
    AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::auth));
    drainEvents();
    page = authPage(stage);
    EXPECT_EQ(page->workingModeButton()->label()->text(), QStringLiteral("Stage"));
    toCodeStep(stage);
    EXPECT_FALSE(page->workingModeButton()->isVisible());
    ASSERT_NE(page->frame()->backButton(), nullptr);
    EXPECT_TRUE(page->frame()->backButton()->isVisible());
}

// A screen reader holds the element the cashier is on: the fields, the resend link, the main
// button, the back button and the working-mode switch stay the same objects, with the same
// interfaces, through every step, the loading and the failure between them, a resend, a
// change of language and the way back to the first step; pressed through the layer, each still
// does what a tap does.
TEST(SignInPage, EveryControlStaysTheSameObjectThroughEveryStepAndAChangeOfLanguage)
{
    // Only the log-in fails, so the road runs through every step and reaches a failure on the
    // password step.
    ScriptedBackend backend;
    backend.failNext(AuthUseCase::kLoginPath, "401: Неверный логин или пароль");
    SigninStage stage;
    auto* page = authPage(stage);
    // Presses through the accessibility layer, as a screen reader does, and runs what the press
    // set off.
    const auto layerPress = [&](QWidget* w) {
        pressThroughTheLayer(w);
        drainEvents();
    };
    std::vector<HeldElement> held;
    const auto stillHeld = [&](const std::string& when) {
        for (const HeldElement& h : held) {
            expectStillHeld(h, when);
        }
    };
    int changes = 0;
    // Each call switches to Russian and back to Uzbek, checking every held element after each
    // switch; changes numbers the screenshots.
    const auto changeLanguage = [&] {
        ++changes;
        for (int language : {kRussian, kUzbek}) {
            LanguageProvider::instance()->changeLanguage(language);
            drainEvents();
            stillHeld(language == kRussian ? "in Russian" : "back in Uzbek");
            stage.shot(
                QStringLiteral("kept_%1_%2")
                    .arg(changes)
                    .arg(language == kRussian ? QStringLiteral("ru") : QStringLiteral("uz")));
        }
    };

    ASSERT_NE(page->phoneStep(), nullptr);
    held.push_back(holdElement(page->phoneStep()->field(), "the phone field"));
    held.push_back(holdElement(page->mainButton()->tap(), "the main button"));
    held.push_back(holdElement(page->workingModeButton()->tap(), "the working-mode switch"));
    // The switch starts on dev, so a second after the press the stored mode reads stage.
    layerPress(page->workingModeButton()->tap());
    stillHeld("while the switch is busy");
    stage.advance(1s);
    stillHeld("once the mode flipped");
    EXPECT_EQ(Pref::getString(PrefKeys::currentWorkingMode, ""), "stage");
    changeLanguage();

    layerPress(page->mainButton()->tap());
    ASSERT_EQ(statusOf(stage), AuthStateStatus::loading);
    stillHeld("while the number is sent");
    stage.advance(500ms);
    ASSERT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    ASSERT_NE(page->smsCodeStep(), nullptr);
    ASSERT_NE(page->frame()->backButton(), nullptr);
    held.push_back(holdElement(page->smsCodeStep()->field(), "the code field"));
    held.push_back(
        holdElement(page->smsCodeStep()->resendButton()->resendTap(), "the resend link"));
    held.push_back(holdElement(page->frame()->backButton()->button(), "the back button"));
    EXPECT_FALSE(page->phoneStep()->field()->isEnabled()) << "filled and disabled on the code step";
    // Five seconds into the minute, so the resend below is pressed while the countdown runs.
    stage.advance(5s);
    changeLanguage();

    layerPress(page->smsCodeStep()->resendButton()->resendTap());
    ASSERT_EQ(statusOf(stage), AuthStateStatus::loading);
    stillHeld("while the code is sent again");
    stage.advance(500ms);
    ASSERT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    stillHeld("back on the code step");
    EXPECT_EQ(page->smsCodeStep()->resendButton()->countdownText(), QStringLiteral("01:00"))
        << "every return to the code step counts from a minute again";
    // Two: the first send and the resend.
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath).size(), 2u);

    layerPress(page->mainButton()->tap());
    stage.advance(500ms);
    ASSERT_EQ(statusOf(stage), AuthStateStatus::password);
    ASSERT_NE(page->passwordStep(), nullptr);
    held.push_back(holdElement(page->passwordStep()->field(), "the password field"));
    type(page->passwordStep()->field(), QStringLiteral("secret1"));
    changeLanguage();
    // The log-in reply fails as scripted. After its second, the failure step shows the 401
    // message, and the main button is named for a retry, in Uzbek after the language round trip.
    layerPress(page->mainButton()->tap());
    stage.advance(1s);
    ASSERT_EQ(statusOf(stage), AuthStateStatus::fail);
    stillHeld("while the failure shows");
    EXPECT_EQ(errorText(page), QStringLiteral("401: Неверный логин или пароль"));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(page->mainButton()->tap())->text(QAccessible::Name),
        QStringLiteral("Qayta urinish"));
    changeLanguage();

    layerPress(page->mainButton()->tap());
    // Retry after a password failure goes back to the password step with the typed password kept
    // and still hidden.
    ASSERT_EQ(statusOf(stage), AuthStateStatus::password);
    stillHeld("back on the password step");
    EXPECT_EQ(page->passwordStep()->field()->text(), QStringLiteral("secret1"));
    EXPECT_EQ(page->passwordStep()->field()->echoMode(), QLineEdit::Password);

    layerPress(page->frame()->backButton()->button());
    ASSERT_EQ(statusOf(stage), AuthStateStatus::phone);
    stillHeld("back on the first step");
    // held[0] is the phone field and held[1] the main button, in the order they were taken at the
    // start.
    auto* phone = static_cast<QLineEdit*>(held[0].object.data());
    EXPECT_TRUE(phone->isVisible());
    EXPECT_TRUE(phone->isEnabled());
    EXPECT_EQ(phone->text(), QStringLiteral("(90) 123-45-67"));
    // The held field still types into the form, and the held button still sends it.
    phone->selectAll();
    key(phone, Qt::Key_Backspace);
    type(phone, QStringLiteral("935551217"));
    EXPECT_EQ(page->bloc().state().phoneNumber, QStringLiteral("(93) 555-12-17"));
    layerPress(held[1].object);
    stage.advance(500ms);
    EXPECT_EQ(statusOf(stage), AuthStateStatus::smsCode);
    ASSERT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath).size(), 3u);
    // The third send carries the newly typed number, 998935551217, so the held field and button
    // still drive the form.
    EXPECT_EQ(backend.requestsTo(AuthUseCase::kSendPhonePath)[2].body["phone"], "998935551217");
    stillHeld("on the code step again");
}

} // namespace
} // namespace zorv
