// The whole sign-in road through the real window from a fresh data folder: phone number, SMS
// code, password, organization and store, cash box, up to the first download; then what is on
// disk. Once per language and screen size, with a picture of every step.
#include "features/authentication/presentation/bloc/auth_bloc.h"
#include "features/authentication/presentation/pages/auth_page.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/authentication/presentation/pages/choose_organization_page.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/authentication/presentation/widgets/resend_code_button.h"
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include "signin_stage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

using namespace std::chrono_literals;

namespace zorv {
namespace {

using test::click;
using test::key;
using test::kScreens;
using test::Look;
using test::SigninStage;
using test::type;

// Texts the test compares against labels and loading messages, one set per language.
struct RoadTexts {
    const char* sendingCode;
    const char* checking;
    const char* continueLabel;
    const char* logInLabel;
    const char* nextLabel;
    const char* chooseStore;
};

// Only test::kUzbek gets the Uzbek set; every other value, kRussian included, gets the Russian
// one. The sets are statics, so the returned reference stays valid for the whole run.
const RoadTexts& textsOf(int language)
{
    static const RoadTexts uz {"Tasdiqlash kodi jo'natilmoqda...", "Ma'lumotlar tekshirilmoqda...",
        "Davom etish", "Tizimga kirish", "Keyingisi", "O'z filialingizni tanlang"};
    static const RoadTexts ru {"Отправка кода подтверждения...", "Проверка данных...", "Продолжить",
        "Авторизоваться", "Следующий", "Выберите свою заведение"};
    return language == test::kUzbek ? uz : ru;
}

// The widget that holds keyboard focus; the steps compare it with a field to see where focus went
// after a key or a change of step.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// An empty string when no loading card is shown, so a check on the message fails on its value
// instead of following a null card.
QString loadingText(AuthPage* page)
{
    auto* card = page->loadingCard();
    return card ? card->text() : QString();
}

// Parameterised by Look, so the whole road runs once for each language and screen pair listed at
// the end.
class SigninRoad : public ::testing::TestWithParam<Look> { };

TEST_P(SigninRoad, FromAFreshFolderToTheFirstDownloadWithEveryChoiceOnDisk)
{
    // Building the stage starts the program on a new folder and moves the program clock past the
    // splash, so the sign-in page is the only route when it returns.
    SigninStage stage(GetParam());
    const RoadTexts& texts = textsOf(GetParam().language);
    ASSERT_EQ(stage.pageNames(), QStringList {"AuthPage"});
    auto* page = stage.top<AuthPage>();
    ASSERT_NE(page, nullptr);
    // The app must take exactly the size the stage resized the window to.
    EXPECT_EQ(
        stage.window().app().size(), QSize(GetParam().screen.width, GetParam().screen.height));

    // Phone step: the sample number is there, the working-mode switch in the corner.
    ASSERT_NE(page->phoneStep(), nullptr);
    auto* phone = page->phoneStep()->field();
    // The field starts with a sample number already shown through the phone mask.
    EXPECT_EQ(phone->text(), QStringLiteral("(90) 123-45-67"));
    EXPECT_EQ(focused(), phone);
    EXPECT_FALSE(page->frame()->hasBackAction());
    EXPECT_TRUE(page->workingModeButton()->isVisible());
    EXPECT_EQ(page->mainButton()->params().label, QString::fromUtf8(texts.continueLabel));
    stage.shot(QStringLiteral("1_phone"));

    // Cleared and eight digits typed: grey, and Enter sends nothing.
    phone->selectAll();
    // Select-all then Backspace empties the field with one key, whatever it held.
    key(phone, Qt::Key_Backspace);
    type(phone, QStringLiteral("93555121"));
    // The mask adds the brackets and dashes as digits arrive: eight digits show as "(93)
    // 555-12-1", one short of a full number.
    EXPECT_EQ(phone->text(), QStringLiteral("(93) 555-12-1"));
    EXPECT_TRUE(page->mainButton()->params().disabled);
    key(phone, Qt::Key_Return);
    // Enter on an incomplete number leaves the bloc in the phone state, with focus still in the
    // field.
    EXPECT_EQ(page->bloc().state().status, AuthStateStatus::phone);
    EXPECT_EQ(focused(), phone);
    stage.shot(QStringLiteral("2_phone_incomplete"));

    // The ninth digit and Enter: the code is being sent, then the code step.
    type(phone, QStringLiteral("7"));
    // Only the ninth digit enables the button.
    EXPECT_FALSE(page->mainButton()->params().disabled);
    key(phone, Qt::Key_Return);
    // Checked before any clock advance: the state turns to loading as soon as Enter is handled, so
    // the message and the spinner can be checked and pictured.
    EXPECT_EQ(page->bloc().state().status, AuthStateStatus::loading);
    EXPECT_EQ(loadingText(page), QString::fromUtf8(texts.sendingCode));
    EXPECT_TRUE(page->mainButton()->params().loading);
    EXPECT_TRUE(page->frame()->hasBackAction()) << "back is offered while loading";
    stage.shot(QStringLiteral("3_sending_code"));
    // On the program clock nothing moves until advance is called; 500 ms is enough for the code to
    // be sent.
    stage.advance(500ms);
    ASSERT_EQ(page->bloc().state().status, AuthStateStatus::smsCode);
    ASSERT_NE(page->phoneStep(), nullptr);
    // The phone step stays on screen, locked, with the full number "(93) 555-12-17".
    EXPECT_EQ(page->phoneStep()->field()->text(), QStringLiteral("(93) 555-12-17"));
    EXPECT_FALSE(page->phoneStep()->field()->isEnabled());
    EXPECT_FALSE(page->phoneStep()->isMandatory()) << "no red * on the code step";
    auto* resend = page->smsCodeStep()->resendButton();
    EXPECT_TRUE(resend->isCounting());
    // The countdown starts at 01:00 and reads 00:59 after one second on the program clock, so it
    // runs on that clock.
    EXPECT_EQ(resend->countdownText(), QStringLiteral("01:00"));
    stage.advance(1s);
    EXPECT_EQ(resend->countdownText(), QStringLiteral("00:59"));
    auto* code = page->smsCodeStep()->field();
    EXPECT_EQ(focused(), code);
    // The code field is filled with the sample code, which is submitted unchanged.
    EXPECT_EQ(code->text(), QStringLiteral("705284"));
    stage.shot(QStringLiteral("4_code"));

    // Enter with the sample code: checked, then the password step.
    key(code, Qt::Key_Enter, Qt::KeypadModifier);
    // Keypad Enter, sent with its modifier, submits the code just as Return does, and the checking
    // text shows at once.
    EXPECT_EQ(loadingText(page), QString::fromUtf8(texts.checking));
    stage.advance(500ms);
    ASSERT_EQ(page->bloc().state().status, AuthStateStatus::password);
    auto* password = page->passwordStep()->field();
    EXPECT_EQ(focused(), password);
    EXPECT_EQ(page->mainButton()->params().label, QString::fromUtf8(texts.logInLabel));
    // The password step relabels the main button and keeps it disabled while the field is empty.
    EXPECT_TRUE(page->mainButton()->params().disabled);

    // Three characters: the button is enabled but sends nothing.
    type(password, QStringLiteral("abc"));
    EXPECT_FALSE(page->mainButton()->params().disabled);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    stage.shot(QStringLiteral("5_password_short"));
    click(page->mainButton()->tap());
    EXPECT_EQ(page->bloc().state().status, AuthStateStatus::password);
    // The check after another 500 ms rules out a request that was only delayed.
    stage.advance(500ms);
    EXPECT_EQ(page->bloc().state().status, AuthStateStatus::password);

    // Six characters and Enter: get-me, then the organization choice in place of the page.
    type(password, QStringLiteral("def"));
    // "abc" plus "def" makes six characters.
    key(password, Qt::Key_Return);
    // This text and the one 500 ms later are checked as the same strings in both languages.
    EXPECT_EQ(loadingText(page), QStringLiteral("Kuting..."));
    stage.advance(500ms);
    EXPECT_EQ(loadingText(page), QStringLiteral("Getting you..."));
    stage.shot(QStringLiteral("6_getting_you"));
    stage.advance(500ms);
    // Another 500 ms replaces the whole route stack, so AuthPage no longer appears.
    ASSERT_EQ(stage.pageNames(), QStringList {"ChooseOrganizationPage"});
    auto* organizations = stage.top<ChooseOrganizationPage>();
    EXPECT_TRUE(organizations->nextButton()->params().disabled);
    // Until an organization is picked, the next button is disabled and the store field cannot be
    // opened.
    EXPECT_FALSE(organizations->storeField()->isChoosable());
    stage.shot(QStringLiteral("7_organizations"));

    // Organization 2: five stores, the button disabled until store 3 is chosen.
    click(organizations->organizationField()->frame());
    ASSERT_EQ(organizations->organizationField()->rows().size(), 5);
    stage.shot(QStringLiteral("8_organization_list"));
    // Row index 2 shows the name ending in 2, and the organization id read back after the restart
    // is 2.
    click(organizations->organizationField()->rows()[2]);
    EXPECT_EQ(organizations->organizationField()->shownText(),
        QStringLiteral("Organization legal name 2"));
    // Picking an organization puts the store prompt, in this run's language, into the store field;
    // the button waits for a store as well.
    EXPECT_EQ(organizations->storeField()->shownText(), QString::fromUtf8(texts.chooseStore));
    EXPECT_TRUE(organizations->nextButton()->params().disabled);
    click(organizations->storeField()->frame());
    ASSERT_EQ(organizations->storeField()->rows().size(), 5);
    stage.shot(QStringLiteral("9_store_list"));
    // Row index 3 gives "Store name 3", and the store id read back later is 3.
    click(organizations->storeField()->rows()[3]);
    EXPECT_EQ(organizations->storeField()->shownText(), QStringLiteral("Store name 3"));
    EXPECT_FALSE(organizations->nextButton()->params().disabled);
    EXPECT_EQ(organizations->nextButton()->params().label, QString::fromUtf8(texts.nextLabel));
    stage.shot(QStringLiteral("10_store_chosen"));

    // "Keyingisi": the cash-box choice above, with five cash boxes and nothing chosen.
    click(organizations->nextButton()->tap());
    // The cash-box page is pushed on top, and the organization page stays beneath it.
    ASSERT_EQ(stage.pageNames(), (QStringList {"ChooseOrganizationPage", "ChooseCashBoxPage"}));
    auto* cashBoxes = stage.top<ChooseCashBoxPage>();
    ASSERT_NE(cashBoxes->cashBoxField(), nullptr);
    EXPECT_TRUE(cashBoxes->nextButton()->params().disabled);
    stage.shot(QStringLiteral("11_cash_boxes"));
    click(cashBoxes->cashBoxField()->frame());
    ASSERT_EQ(cashBoxes->cashBoxField()->rows().size(), 5);
    // Each row carries the cash-box text as its accessible name, so row 4 can be checked before it
    // is clicked.
    EXPECT_EQ(
        cashBoxes->cashBoxField()->rows()[4]->accessibleName(), QStringLiteral("CashBox model 4"));
    stage.shot(QStringLiteral("12_cash_box_list"));
    click(cashBoxes->cashBoxField()->rows()[4]);
    EXPECT_EQ(cashBoxes->cashBoxField()->shownText(), QStringLiteral("CashBox model 4"));
    EXPECT_FALSE(cashBoxes->nextButton()->params().disabled);
    stage.shot(QStringLiteral("13_cash_box_chosen"));
    click(cashBoxes->nextButton()->tap());
    // The download page becomes a third route, with both choice pages still beneath it.
    EXPECT_EQ(stage.pageNames(),
        (QStringList {"ChooseOrganizationPage", "ChooseCashBoxPage", "GetDataPage"}));
    stage.shot(QStringLiteral("14_first_download"));

    // Read back from the box files by a new start on the same folder.
    stage.restart();
    // Every read passes a default that cannot equal the expected value, so a key that was never
    // written fails the check.
    EXPECT_EQ(Pref::getInt(PrefKeys::current_organization_id, -9), 2);
    EXPECT_EQ(Pref::getString(PrefKeys::organizationLegalName, ""), "Organization legal name 2");
    EXPECT_EQ(Pref::getInt(PrefKeys::current_store_id, -9), 3);
    EXPECT_EQ(Pref::getString(PrefKeys::current_store_name, ""), "Store name 3");
    EXPECT_TRUE(Pref::getBool(PrefKeys::isNegativeSold));
    EXPECT_EQ(Pref::getInt(PrefKeys::cashBoxId, -9), 4);
    EXPECT_EQ(Pref::getString(PrefKeys::cashBoxName, ""), "CashBox model 4");
    // Nine payment types are stored, each under the key equal to its own id, 0 to 8.
    auto paymentTypes = NuskBoxes::getPaymentTypes();
    ASSERT_EQ(paymentTypes.length(), 9u);
    for (std::int64_t id = 0; id < 9; ++id) {
        ASSERT_TRUE(paymentTypes.get(store::Key(id)).has_value()) << id;
        EXPECT_EQ(paymentTypes.get(store::Key(id))->id, id);
    }
    EXPECT_FALSE(Pref::getBool(PrefKeys::authentication_bool))
        << "signed in only once the first download has finished";
}

// Both languages at both screen sizes. The test name uses the same Look name that the stage puts
// into each picture's file name.
INSTANTIATE_TEST_SUITE_P(Looks, SigninRoad,
    ::testing::Values(Look {test::kUzbek, kScreens[0]}, Look {test::kRussian, kScreens[0]},
        Look {test::kUzbek, kScreens[1]}, Look {test::kRussian, kScreens[1]}),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
} // namespace zorv
