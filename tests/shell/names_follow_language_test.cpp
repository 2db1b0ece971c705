// Names and hints the accessibility layer reads follow the screen's language for as long as
// their element shows, as its visible texts do: the language can change inside an open dialog
// (the settings).
#include "app/language_provider.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include "navigator_stage.h"
#include "prefs_stage.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>

namespace zorv {
namespace {

using test::Awaited;

// Members are built in declaration order: the prefs stage first, then the language provider
// starting in Uzbek, then the navigator stage. They are destroyed in the reverse order.
class NamesFollowTheLanguage : public ::testing::Test {
protected:
    // Switches the language and drains events, so every element that follows the change has
    // updated its texts before the test reads them.
    void change(int index)
    {
        language.changeLanguage(index);
        test::drainEvents();
    }

    test::PrefsStage prefs;
    LanguageProvider language {LanguageProvider::uzbek};
    test::NavigatorStage stage;
};

TEST_F(NamesFollowTheLanguage, TheDialogBarrierIsNamedInTheLanguageOfTheMoment)
{
    // The barrier is the dialog's parent once it is shown. The same interface is read after each
    // change, so the hint has to change in place.
    auto* dialog = new AppDialogBgWidget({new AppBlackText(QStringLiteral("Sozlamalar"))});
    Awaited shown;
    shown.start(appShowDialog(dialog));
    stage.settle();
    QAccessibleInterface* barrier = QAccessible::queryAccessibleInterface(dialog->parentWidget());
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->text(QAccessible::Help), QStringLiteral("Yopish"));
    change(LanguageProvider::russian);
    EXPECT_EQ(barrier->text(QAccessible::Help), QStringLiteral("Закрыть"));
    change(LanguageProvider::uzbek);
    EXPECT_EQ(barrier->text(QAccessible::Help), QStringLiteral("Yopish"));
}

// The header keeps its hint through every toggle; what a tap does next and the state it is in
// follow the tile and the language.
TEST_F(NamesFollowTheLanguage, TheExpansionTileKeepsItsHintAndSaysWhatATapDoesNow)
{
    QWidget host;
    host.resize(500, 400);
    auto* column = new QVBoxLayout(&host);
    auto* tile = new AppCustomExpansionTile(
        {.title = QStringLiteral("Tanlang"),
            .trailingBuilder = [](ExpansionTurns*) { return new QLabel; },
            .onSelected = [](int) {},
            .children = {new AppBlackText(QStringLiteral("Erkak")),
                new AppBlackText(QStringLiteral("Ayol"))}},
        &host);
    column->addWidget(tile, 0, Qt::AlignTop);
    host.show();
    test::drainEvents();
    // The header's interface is fetched once and reused through every step and press, so the tile
    // must update it in place rather than replace it.
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(tile->tap());
    ASSERT_NE(header, nullptr);
    const auto tapHint = [&] {
        return header->actionInterface()->localizedActionDescription(
            QAccessibleActionInterface::pressAction());
    };
    const auto press = [&] {
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        test::drainEvents();
    };

    // Each step sets the language, checks the state before the press and the hint for that state,
    // then presses. The hint names what the tap will do, expand when closed and collapse when
    // open. After four presses the tile is closed again for the fifth step.
    const struct {
        int language;
        bool expandedBefore;
        QString hint;
    } steps[] = {
        {LanguageProvider::uzbek, false, QStringLiteral("Yoyish")},
        {LanguageProvider::uzbek, true, QStringLiteral("Yig'ish")},
        {LanguageProvider::russian, false, QStringLiteral("Развернуть")},
        {LanguageProvider::russian, true, QStringLiteral("Свернуть")},
        {LanguageProvider::uzbek, false, QStringLiteral("Yoyish")},
    };
    for (const auto& step : steps) {
        change(step.language);
        ASSERT_EQ(tile->isExpanded(), step.expandedBefore);
        EXPECT_EQ(header->state().expanded, step.expandedBefore);
        // The description stays the fixed "semanticsHint" text in every language and state.
        EXPECT_EQ(header->text(QAccessible::Description), QStringLiteral("semanticsHint"));
        EXPECT_EQ(tapHint(), step.hint);
        press();
    }
}

// The shared fields and the sign-in frame's back button are named when they are made and
// keep following the language.
TEST_F(
    NamesFollowTheLanguage, TheSharedFieldsAndTheSignInBackButtonAreNamedInTheLanguageOfTheMoment)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* amount = new AppSummaTextField;
    auto* phone = new AppPhoneTextField;
    auto* frame = new AuthBackgroundWidget(new QWidget, [] {});
    column->addWidget(amount);
    column->addWidget(phone);
    column->addWidget(frame);
    host.resize(1280, 1024);
    host.show();
    test::drainEvents();
    ASSERT_NE(frame->backButton(), nullptr);
    const struct {
        const char* what;
        std::function<QWidget*()> element; // the frame may make its back button again
        QString uz;
        QString ru;
    } cases[] = {
        {"amount field", [&] { return amount; }, QStringLiteral("Summa"), QStringLiteral("Сумма")},
        {"phone field", [&] { return phone; }, QStringLiteral("Telefon raqami"),
            QStringLiteral("Номер телефона")},
        {"sign-in back", [&] { return frame->backButton()->button(); }, QStringLiteral("Orqaga"),
            QStringLiteral("Назад")},
    };
    // Russian comes first, then Uzbek again, so the second pass shows the names change back rather
    // than changing only once.
    for (const int index : {LanguageProvider::russian, LanguageProvider::uzbek}) {
        change(index);
        for (const auto& c : cases) {
            // The interface is looked up again on every check, so a back button made anew is still
            // found.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.element());
            ASSERT_NE(iface, nullptr) << c.what;
            EXPECT_EQ(
                iface->text(QAccessible::Name), index == LanguageProvider::uzbek ? c.uz : c.ru)
                << c.what;
        }
    }
}

} // namespace
} // namespace zorv
