// What assistive technology sees of the shared components: role, name in both languages,
// state, and a press action that does what a tap does; and that nothing a cashier can press
// in the start-up window or an open dialog goes without a name.
#include "app/accessibility/accessible_components.h"
#include "app/accessibility/accessible_item_view.h"
#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/startup/startup.h"
#include "features/common/presentation/widgets/app_attached_overlay_widget.h"
#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/app_sub_page_back_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"
#include "features/common/presentation/widgets/feed_back_dialog/feed_back_dialog_widget.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/mandatory_titled_frame.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"
#include "features/common/presentation/widgets/texts/app_copyable_text.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "features/common/presentation/widgets/virtual_keyboard/single_char_key.h"
#include "features/common/presentation/widgets/yes_no_dialog/yes_no_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "navigator_stage.h"
#include "prefs_stage.h"
#include "shell/heard.h"
#include "shell/languages.h"
#include "shell_test_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv {
namespace {

using namespace std::chrono_literals;

using test::kRu;
using test::kUz;

// The Qt accessibility interface of a widget, which is what assistive technology works with; the
// callers use the result directly, so they expect every widget they pass to have one.
QAccessibleInterface* of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The states the table looks at, by name.
QStringList flags(QAccessible::State s)
{
    // The order of these checks fixes the order of names in the list, so each expected state in
    // the tests is written in this order; a loading button, for example, gives {"disabled",
    // "busy"}. Flags not listed here, such as focusable or editable, are ignored, so expectations
    // name only these.
    QStringList f;
    if (s.disabled)
        f << "disabled";
    if (s.checkable)
        f << "checkable";
    if (s.checked)
        f << "checked";
    if (s.selected)
        f << "selected";
    if (s.busy)
        f << "busy";
    if (s.expanded)
        f << "expanded";
    if (s.collapsed)
        f << "collapsed";
    return f;
}

bool pressable(QAccessibleInterface* iface)
{
    // An element without an action interface counts as not pressable instead of being
    // dereferenced; one that has actions but no press action also counts as not pressable.
    auto* actions = iface->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Each interface under the root, the root included.
void walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit)
{
    // A child can come back null, and this guard lets the recursion pass such a child without a
    // check at each call site.
    if (!iface) {
        return;
    }
    // Pre-order: a parent is visited before its children, so the root comes first in any list a
    // visitor builds.
    visit(iface);
    for (int i = 0; i < iface->childCount(); ++i) {
        walk(iface->child(i), visit);
    }
}

// The pressable elements without a name, each as its object's class and name.
QStringList unnamedPressables(QWidget* root)
{
    QStringList found;
    walk(of(root), [&](QAccessibleInterface* iface) {
        // The name is trimmed, so a name of only spaces counts as missing; each element found is
        // shown as "ClassName 'objectName'", with empty quotes when the object has no name.
        if (pressable(iface) && iface->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* o = iface->object();
            found << QStringLiteral("%1 '%2'").arg(
                QString::fromLatin1(o->metaObject()->className()), o->objectName());
        }
    });
    return found;
}

// The shared components, each built as a caller builds it, with what the accessibility layer
// must say of it in each language and how many times a press runs its action.
class ComponentAccessibility : public ::testing::Test {
protected:
    // Clears the current localizations after each test, so a language set inside one test cannot
    // reach the next.
    void TearDown() override { setCurrentLocalizations(nullptr); }

    // One row of the table: what labels failures, uz and ru are the expected names in each
    // language, and state is written in the order flags builds it.
    struct Case {
        const char* what;
        // Builds the component into the host and returns the element the cashier presses.
        std::function<QWidget*(QWidget* host)> build;
        QAccessible::Role role;
        QString uz;
        QString ru;
        QStringList state;
        int runsOnPress; // -1: no press action at all
        // How many times the action ran, where the component's action is not the case's own.
        std::function<int()> ran = {};
    };

    QWidget* host()
    {
        // Each call replaces the previous window, destroying it with everything built into it, so
        // every case and language gets an empty host of its own.
        window_ = std::make_unique<QWidget>();
        window_->resize(900, 700);
        // The layout belongs to the window, and add depends on it existing, so add must only be
        // used with a host returned from here.
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(10, 10, 10, 10);
        return window_.get();
    }

    // Relies on the host already having a layout, which host() installs.
    static void add(QWidget* host, QWidget* component) { host->layout()->addWidget(component); }

    QString lang(const QString& uz, const QString& ru) const
    {
        // Supplies both texts of a label, so each case can be checked in both languages against
        // its own uz and ru expectations.
        return AppLocalizations::text(uz, ru);
    }

    // Gives the test a preference store, which the virtual keyboard setting below is written to.
    test::PrefsStage prefs;
    // Gives AppNavigation a navigator to push onto and pop from, which the back bar case relies
    // on.
    test::NavigatorStage stage;
    ManualClock clock;
    // Declared after clock, so it is built after it and destroyed before it; while it lives, the
    // manual clock is the clock in use.
    ScopedClock scoped {clock};
    QTextDocument feedback_; // the caller owns the feedback text
    std::unique_ptr<QWidget> window_;
    // The counter the count() callbacks bump; it is reset before each build.
    int runs = 0;
    // Kept so a case's ran check can read a component's state after the press, when the build
    // lambda has already returned.
    AppCustomExpansionTile* expansion_ = nullptr;
    AttachedOverlayBase* choice_ = nullptr;
    // The route count after the sub-page push, so the case can tell how many routes the back bar's
    // press removed.
    int routesBefore_ = 0;
    // Holds the pending push started in the back bar case.
    test::Awaited pushed_;
};

TEST_F(ComponentAccessibility, EachSpeaksItsRoleNameAndStateAndPressesAsATapDoes)
{
    // Set before any case is built, so every component below that reads this preference while it
    // is built or queried sees the on-screen keyboard turned on.
    Pref::setBool(PrefKeys::virtual_keyboard, true);
    // Each call hands out a fresh callback that adds one to the fixture's runs; because runs is
    // reset before every build, the count read after a press belongs to that one case and language
    // alone.
    auto count = [this] { return [this] { ++runs; }; };
    const std::vector<Case> cases {
        {"primary button",
            [&](QWidget* h) {
                // The label is given in both languages so the same case can be checked twice; the
                // expected names in the case must match these two strings exactly.
                auto* b = new AppButton({.onTap = count(), .label = lang("Saqlash", "Сохранить")});
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Saqlash", "Сохранить", {}, 1},
        {"disabled primary button",
            [&](QWidget* h) {
                // A disabled button must still be present to assistive technology with its name,
                // but report the disabled state and run nothing on press, hence 0 in runsOnPress.
                auto* b = new AppButton({.onTap = count(), .label = "Ok", .disabled = true});
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Ok", "Ok", {"disabled"}, 0},
        {"loading primary button",
            [&](QWidget* h) {
                // Loading counts as disabled as well as busy: the state list is {"disabled",
                // "busy"} in the order flags builds it, and a press must not reach the callback.
                auto* b = new AppButton({.onTap = count(), .label = "Ok", .loading = true});
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Ok", "Ok", {"disabled", "busy"}, 0},
        {"secondary button",
            [&](QWidget* h) {
                auto* b = new AppSecondaryButton(count(), lang("Orqaga", "Назад"));
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Orqaga", "Назад", {}, 1},
        {"secondary button without an action",
            [&](QWidget* h) {
                // An empty callback is the only signal here that the button has no action; the
                // expectation is that this alone makes it report disabled while keeping the press
                // action.
                auto* b = new AppSecondaryButton({}, "Ok");
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Ok", "Ok", {"disabled"}, 0},
        {"back button",
            [&](QWidget* h) {
                auto* b = new AppBackButton(count(), true);
                add(h, b);
                // The widget the cashier presses is the inner button, not the wrapper, so the case
                // returns that one for its role, name and press checks.
                return static_cast<QWidget*>(b->button());
            },
            QAccessible::PushButton, "Orqaga", "Назад", {}, 1},
        {"add button with a label",
            [&](QWidget* h) {
                auto* b = new AppAddNewButton(count(), lang("Yangi mijoz", "Новый клиент"));
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Yangi mijoz", "Новый клиент", {}, 1},
        {"add button with only its plus",
            [&](QWidget* h) {
                // No label is passed, so the name has to come from a built-in fallback; the case
                // expects "Qo'shish" or "Добавить" depending on the language set by the loop.
                auto* b = new AppAddNewButton(count());
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Qo'shish", "Добавить", {}, 1},
        {"round back arrow",
            [&](QWidget* h) {
                auto* b = new AppDialogBackButton({.onTap = count()});
                add(h, b);
                // As with the back button, the pressable element is the tap widget inside, so the
                // checks go to b->tap() rather than the outer widget.
                return static_cast<QWidget*>(b->tap());
            },
            QAccessible::PushButton, "Orqaga", "Назад", {}, 1},
        {"close cross",
            [&](QWidget* h) {
                auto* b = new CancelButton({.onTap = count()});
                add(h, b);
                return b;
            },
            QAccessible::PushButton, "Yopish", "Закрыть", {}, 1},
        {"anything wrapped in AppTap, with a double-tap action too",
            [&](QWidget* h) {
                // Having a double-tap handler means a single tap has to wait before it can count
                // as a tap; the clock.advance(1s) after each press is what lets this case reach 1
                // run.
                auto* t = new AppTap(new AppBlackText(lang("Savat", "Корзина")),
                    {.onTap = count(), .onDoubleTap = [] {}});
                add(h, t);
                return t;
            },
            QAccessible::PushButton, "Savat", "Корзина", {}, 1},
        {"AppTap without any action",
            [&](QWidget* h) {
                // With no action at all the wrapper still offers a press, but reports disabled and
                // runs nothing; contrast the radio tile below, which offers no press at all.
                auto* t = new AppTap(new AppBlackText("Info"));
                add(h, t);
                return t;
            },
            QAccessible::PushButton, "Info", "Info", {"disabled"}, 0},
        {"copyable text",
            [&](QWidget* h) {
                // The clipboard is emptied first so the case's ran check can only return 1 if the
                // press itself copied the shown text.
                QGuiApplication::clipboard()->clear();
                auto* t = new AppCopyableText("ID: 000001");
                add(h, t);
                return t;
            },
            QAccessible::PushButton, "ID: 000001", "ID: 000001", {}, 1,
            [] {
                return int(QGuiApplication::clipboard()->text() == QStringLiteral("ID: 000001"));
            }},
        {"back bar of a sub-page",
            [&](QWidget* h) {
                // A page is pushed first so the back bar has a route to pop; routesBefore_ is
                // taken after the push, so ran gives 1 exactly when the press removed one route.
                pushed_.start(AppNavigation::push(new QWidget));
                routesBefore_ = stage.navigator().routeCount();
                auto* b = new AppSubPageBackButton;
                add(h, b);
                return static_cast<QWidget*>(b->row());
            },
            QAccessible::PushButton, "Ortga qaytish", "Ortga qaytish", {}, 1,
            [&] { return routesBefore_ - stage.navigator().routeCount(); }},
        {"drawer entry",
            [&](QWidget* h) {
                // The tile hands its kind to the callback; only a settings kind is counted, so a
                // press reporting any other kind would leave runs at 0 and fail the case.
                auto* t = new DrawerListTile({DrawerItemEnum::settings,
                    [this](DrawerItemEnum kind) { runs += kind == DrawerItemEnum::settings; },
                    lang("Sozlamalar", "Настройки"), ":/assets/icons/setting.svg"});
                add(h, t);
                return t;
            },
            QAccessible::ListItem, "Sozlamalar", "Настройки", {}, 1},
        {"selected radio tile",
            [&](QWidget* h) {
                // The name comes from labelRule (80 gives "80 mm") and the checked state from
                // selectedRule; the press is counted only if onChanged receives this tile's own
                // value.
                auto* t = new AppRadioTile<int>({.value = 80,
                    .labelRule = [](const int& v) { return QString::number(v) + " mm"; },
                    .selectedRule = [](const int& v) { return v == 80; },
                    .onChanged = [this](const int& v) { runs += v == 80; }});
                add(h, t);
                return static_cast<QWidget*>(t->tap());
            },
            QAccessible::RadioButton, "80 mm", "80 mm", {"checkable", "checked"}, 1},
        {"radio tile without a change action",
            [&](QWidget* h) {
                // Without onChanged the tile must offer no press action at all (-1), while still
                // reporting itself checkable and disabled.
                auto* t = new AppRadioTile<int>({.value = 58,
                    .labelRule = [](const int& v) { return QString::number(v) + " mm"; },
                    .selectedRule = [](const int&) { return false; }});
                add(h, t);
                return t;
            },
            QAccessible::RadioButton, "58 mm", "58 mm", {"disabled", "checkable"}, -1},
        {"check list tile its user wraps",
            [&](QWidget* h) {
                // The check tile is wrapped by its user, and the expectations say the wrapper
                // speaks as a check box, taking the wrapped tile's checked state, not as a plain
                // push button.
                auto* t = new AppTap(new AppCheckListTile(true, lang("Klaviatura", "Клавиатура")),
                    {.onTap = count()});
                add(h, t);
                return t;
            },
            QAccessible::CheckBox, "Klaviatura", "Клавиатура", {"checkable", "checked"}, 1},
        {"expansion tile",
            [&](QWidget* h) {
                // The host is also passed as the tile's parent; the tile is kept in expansion_ so
                // the case's ran check can read afterwards whether the press opened it.
                auto* tile = new AppCustomExpansionTile(
                    {.title = lang("Tanlang", "Выбрать"),
                        .trailingBuilder = [](ExpansionTurns*) { return new QLabel; },
                        .onSelected = [](int) {},
                        .children = {new AppBlackText("Erkak"), new AppBlackText("Ayol")}},
                    h);
                add(h, tile);
                expansion_ = tile;
                return static_cast<QWidget*>(tile->tap());
            },
            QAccessible::PushButton, "Tanlang", "Выбрать", {"collapsed"}, 1,
            [&] { return int(expansion_->isExpanded()); }},
        {"choice field",
            [&](QWidget* h) {
                // The field is kept in choice_ so ran can tell whether the press opened its list;
                // before the press it reports collapsed and is named by its shown text.
                auto* field = new AppAttachedOverlayWidget<int>({.shownText = "tanlang",
                    .choices = {{"Naqd", 1}, {"Karta", 2}},
                    .onChanged = [](const int&) {}});
                add(h, field);
                choice_ = field;
                return static_cast<QWidget*>(field->frame());
            },
            QAccessible::ComboBox, "tanlang", "tanlang", {"collapsed"}, 1,
            [&] { return int(choice_->isOpen()); }},
        {"titled frame that reacts to taps",
            [&](QWidget* h) {
                auto* f = new MandatoryTitledFrame(
                    lang("Sana", "Дата"), true, new AppBlackText("01.01.2000"), count());
                add(h, f);
                return static_cast<QWidget*>(f->tap());
            },
            QAccessible::PushButton, "Sana", "Дата", {}, 1},
        {"key of the on-screen keyboard",
            [&](QWidget* h) {
                auto* k = new AppVirtualKeyboard(
                    [this](const QString& c) { runs += c == "Q"; }, [](auto) {});
                add(h, k);
                // Keys are looked up by object name; the callback counts only the character "Q",
                // so a press that typed any other key would leave runs at 0.
                return static_cast<QWidget*>(k->findChild<SingleCharKey*>("key Q"));
            },
            QAccessible::PushButton, "Q", "Q", {}, 1},
        {"space bar of the on-screen keyboard",
            [&](QWidget* h) {
                auto* k = new AppVirtualKeyboard(
                    [this](const QString& c) { runs += c == " "; }, [](auto) {});
                add(h, k);
                // The object name has two spaces, "key" followed by the space character itself;
                // the case expects this key to be named by a word in each language rather than by
                // a blank.
                return static_cast<QWidget*>(k->findChild<SingleCharKey*>("key  "));
            },
            QAccessible::PushButton, "Probel", "Пробел", {}, 1},
        {"delete key of the on-screen keyboard",
            [&](QWidget* h) {
                auto* k = new AppVirtualKeyboard([](const QString&) {},
                    [this](VirtualKeyboardNotCharKeyEnum key) {
                        runs += key == VirtualKeyboardNotCharKeyEnum::delete_;
                    });
                add(h, k);
                // The delete key goes to the second callback, the one for keys that type no
                // character, and only delete_ is counted there.
                return static_cast<QWidget*>(k->findChild<SingleCharKey*>("key delete"));
            },
            QAccessible::PushButton, "delete", "delete", {}, 1},
        {"phone field",
            [&](QWidget* h) {
                // Text fields are expected to be editable text named in the current language and
                // to offer no press action, hence -1.
                auto* f = new AppPhoneTextField;
                add(h, f);
                return f;
            },
            QAccessible::EditableText, "Telefon raqami", "Номер телефона", {}, -1},
        {"amount field",
            [&](QWidget* h) {
                auto* f = new AppSummaTextField;
                add(h, f);
                return f;
            },
            QAccessible::EditableText, "Summa", "Сумма", {}, -1},
        {"search field",
            [&](QWidget* h) {
                auto* s = new SearchFieldOfSearchDialog(
                    {.onChanged = [](const QString&) {}, .onSearch = count()});
                add(h, s);
                return static_cast<QWidget*>(s->field());
            },
            QAccessible::EditableText, "Qidirish", "Поиск", {}, -1},
        {"search button",
            [&](QWidget* h) {
                auto* s = new SearchFieldOfSearchDialog(
                    {.onChanged = [](const QString&) {}, .onSearch = count()});
                add(h, s);
                return static_cast<QWidget*>(s->button());
            },
            QAccessible::PushButton, "Qidirish", "Поиск", {}, 1},
        {"feedback text",
            [&](QWidget* h) {
                auto* d = new FeedBackDialogWidget(&feedback_);
                add(h, d);
                // The dialog widget is queried through its only plain text editor, the element a
                // cashier types the feedback into.
                return static_cast<QWidget*>(d->findChild<QPlainTextEdit*>());
            },
            QAccessible::EditableText, "Matnni kiriting", "Текст сообщения...", {}, -1},
    };

    // Every case is built twice, once per language, each time in a fresh host from host(), so
    // nothing from the previous build can answer for the current one.
    for (const Case& c : cases) {
        for (const AppLocalizations* language : {static_cast<const AppLocalizations*>(&kUz),
                 static_cast<const AppLocalizations*>(&kRu)}) {
            setCurrentLocalizations(language);
            const bool uzbek = language == &kUz;
            // Labels every failure with the case and the language, since the same expectations run
            // twice.
            SCOPED_TRACE(std::string(c.what) + (uzbek ? " (uz)" : " (ru)"));
            // Reset before build, because the count() callbacks made during build add to this same
            // counter.
            runs = 0;
            QWidget* h = host();
            QWidget* element = c.build(h);
            // Showing the window and draining events lets layouts and deferred setup finish before
            // the interface is queried.
            window_->show();
            test::drainEvents();

            QAccessibleInterface* iface = of(element);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), c.role);
            EXPECT_EQ(iface->text(QAccessible::Name), uzbek ? c.uz : c.ru);
            EXPECT_EQ(flags(iface->state()), c.state);

            // A -1 case only checks that there is no press action; continue skips the press and
            // moves on to the next language or case.
            if (c.runsOnPress == -1) {
                EXPECT_FALSE(pressable(iface)) << "nothing to press";
                continue;
            }
            ASSERT_TRUE(pressable(iface));
            // The press goes through the accessibility action, the same path a screen reader
            // takes, rather than through a synthesized click.
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // One second is more than the wait a tap with a double-tap handler needs; the manual
            // clock only moves when told to, so without this the tap would never fire.
            clock.advance(1s); // a tap that waits to tell itself from a double tap
            test::drainEvents();
            // Where a case has its own ran check, that replaces runs; for example the copyable
            // text case yields 1 only if the clipboard now holds "ID: 000001".
            EXPECT_EQ(c.ran ? c.ran() : runs, c.runsOnPress);
        }
    }
}

TEST_F(ComponentAccessibility, TheExpansionTileSaysWhatATapDoesAndTheStateItIsIn)
{
    for (const AppLocalizations* language :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(language);
        const bool uzbek = language == &kUz;
        QWidget* h = host();
        auto* tile = new AppCustomExpansionTile(
            {.title = "Tanlang",
                .trailingBuilder = [](ExpansionTurns*) { return new QLabel; },
                .onSelected = [](int) {},
                .children = {new AppBlackText("Erkak"), new AppBlackText("Ayol")}},
            h);
        add(h, tile);
        window_->show();
        QAccessibleInterface* iface = of(tile->tap());
        // The description stays the fixed "semanticsHint" in both languages; what a tap will do is
        // given instead as the localized description of the press action, checked next.
        EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("semanticsHint"));
        auto hint = [&] {
            return iface->actionInterface()->localizedActionDescription(
                QAccessibleActionInterface::pressAction());
        };
        // While collapsed the press is described as expanding; after one press it should read as
        // collapsing, in whichever language is current.
        EXPECT_EQ(hint(), uzbek ? QStringLiteral("Yoyish") : QStringLiteral("Развернуть"));

        // No clock advance or event drain is done here, so the expectations rely on the press
        // changing the state at once.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(flags(iface->state()), QStringList {"expanded"});
        EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("semanticsHint"))
            << "the hint stays; the new state is in the state";
        EXPECT_EQ(hint(), uzbek ? QStringLiteral("Yig'ish") : QStringLiteral("Свернуть"));
        // optionTaps index 1 is the second child, "Ayol"; once the tile is open each option must
        // be a list item named by its text.
        QAccessibleInterface* option = of(tile->optionTaps().at(1));
        EXPECT_EQ(option->role(), QAccessible::ListItem);
        EXPECT_EQ(option->text(QAccessible::Name), QStringLiteral("Ayol"));
        EXPECT_GT(iface->childCount(), 0) << "the options stay reachable under the tile";

        // The second press must bring the state back to collapsed while the description stays
        // unchanged.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(flags(iface->state()), QStringList {"collapsed"});
        EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("semanticsHint"));
    }
}

TEST_F(ComponentAccessibility, TheRowsOfAnOpenChoiceListAreListItemsSelectedOnlyWhenTicked)
{
    QWidget* h = host();
    // The field already shows "Karta", yet the test expects no row to be marked selected;
    // onChanged stores the chosen value in runs so the press on a row can be checked.
    auto* field = new AppAttachedOverlayWidget<int>({.shownText = "Karta",
        .choices = {{"Naqd", 1}, {"Karta", 2}},
        .onChanged = [this](const int& v) { runs = v; }});
    add(h, field);
    window_->show();
    // The list is opened through the frame's accessible press, as a screen reader would open it.
    of(field->frame())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(field->isOpen());
    ASSERT_EQ(field->rows().size(), 2);
    QAccessibleInterface* cash = of(field->rows().at(0));
    QAccessibleInterface* card = of(field->rows().at(1));
    EXPECT_EQ(cash->role(), QAccessible::ListItem);
    EXPECT_EQ(cash->text(QAccessible::Name), QStringLiteral("Naqd"));
    EXPECT_TRUE(cash->state().selectable);
    EXPECT_FALSE(cash->state().selected);
    EXPECT_FALSE(card->state().selected) << "the choice the box shows is no tick in the list";
    // Pressing the first row must deliver its value 1 through onChanged and close the list.
    cash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(field->isOpen());
}

// Over the accessibility bus only the text interface carries what an element holds: each
// element with a value has it as its text, an empty one included; an element without has none.
TEST_F(ComponentAccessibility, WhatAnElementHoldsIsItsTextAsWell)
{
    QWidget* h = host();
    QString language = QStringLiteral("O'zbekcha");
    auto* languageRow = new AppTap(new AppBlackText("Til"), {.onTap = [] {}});
    // The value callback captures language by reference, so the reassignment near the end changes
    // what the element reports without registering anything again.
    setAccessibleRules(languageRow, {.value = [&] { return language; }});
    // The titled frame is not given a value rule here; the case below expects its tap widget to
    // expose the shown child text "01.01.2000" as its text.
    auto* date = new MandatoryTitledFrame(
        QStringLiteral("Sana"), true, new AppBlackText("01.01.2000"), [] {});
    auto* nothingYet = new AppTap(new AppBlackText("Mijoz"), {.onTap = [] {}});
    // A value rule that returns an empty string still yields a text interface with empty text,
    // which the table tells apart from no text interface at all.
    setAccessibleRules(nothingYet, {.value = [] { return QString(); }});
    // No value rule: the table expects this element to have no text interface, so textOf returns
    // nullopt.
    auto* plain = new AppTap(new AppBlackText("Saqlash"), {.onTap = [] {}});
    for (QWidget* w : {static_cast<QWidget*>(languageRow), static_cast<QWidget*>(date),
             static_cast<QWidget*>(nothingYet), static_cast<QWidget*>(plain)}) {
        add(h, w);
    }
    window_->show();

    const auto textOf = [](QWidget* w) {
        QAccessibleTextInterface* text = of(w)->textInterface();
        // A missing text interface maps to nullopt, so "no text" and "empty text" compare
        // differently against the table; the test expects end -1 to give the whole text.
        return text ? std::optional<QString>(text->text(0, -1)) : std::nullopt;
    };
    const struct {
        QWidget* element;
        std::optional<QString> text;
    } cases[] = {
        {languageRow, QStringLiteral("O'zbekcha")},
        {date->tap(), QStringLiteral("01.01.2000")},
        {nothingYet, QString()},
        {plain, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(of(c.element)->text(QAccessible::Name).toStdString());
        EXPECT_EQ(textOf(c.element), c.text);
        if (c.text) {
            // The character count must agree with the text's length, so 0 for the empty value and
            // 9 for "O'zbekcha".
            EXPECT_EQ(of(c.element)->textInterface()->characterCount(), c.text->size());
        }
    }
    language = QStringLiteral("Русский");
    EXPECT_EQ(textOf(languageRow), QStringLiteral("Русский")) << "the text follows the value";
}

TEST_F(ComponentAccessibility, ALongPressIsAnActionOfItsOwn)
{
    int longPresses = 0;
    QWidget* h = host();
    // Only a long-press handler is given, so the expectations check that a long-press action is
    // offered on its own, apart from the press action.
    auto* tap = new AppTap(new AppBlackText("+"), {.onLongPress = [&] { ++longPresses; }});
    add(h, tap);
    window_->show();
    QAccessibleActionInterface* actions = of(tap)->actionInterface();
    ASSERT_TRUE(actions->actionNames().contains(QString::fromLatin1(kLongPressAction)));
    // A plain press must not reach the long-press handler, which stays at 0 until the long-press
    // action is invoked by name.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(longPresses, 0) << "a plain press is a plain tap";
    actions->doAction(QString::fromLatin1(kLongPressAction));
    EXPECT_EQ(longPresses, 1);
}

TEST_F(ComponentAccessibility, TheTooltipsMessageDescribesItsTargetAndItsBubbleIsATooltip)
{
    QWidget* h = host();
    AppCustomTooltip::Params p;
    p.message = QStringLiteral("Omborda qolmagan");
    // A short show duration keeps the bubble's lifetime brief; the test only checks it while the
    // bubble still exists, straight after the hover.
    p.showDuration = 50ms;
    auto* target = new QLabel(QStringLiteral("Coca-Cola"));
    auto* tooltip = new AppCustomTooltip(p, target);
    add(h, tooltip);
    window_->show();
    // The mouse move below needs a window that is really on screen, so the test waits until it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Even before any hover, the target must carry the tooltip's message as its description.
    EXPECT_EQ(of(target)->text(QAccessible::Description), p.message);
    // Hovering the tooltip's centre is what makes the bubble appear; bubble() is expected to be
    // null until then, hence the ASSERT before it is used.
    QTest::mouseMove(
        window_->windowHandle(), tooltip->mapTo(window_.get(), tooltip->rect().center()));
    ASSERT_NE(tooltip->bubble(), nullptr);
    EXPECT_EQ(of(tooltip->bubble())->role(), QAccessible::ToolTip);
    EXPECT_EQ(of(tooltip->bubble())->text(QAccessible::Name), p.message);
}

TEST_F(ComponentAccessibility, TheRowsOfAListViewAreListItemsWhosePressIsATapOnTheRow)
{
    QWidget* h = host();
    auto* view = new QListView;
    auto* model = new QStandardItemModel(view);
    auto* tea = new QStandardItem(QStringLiteral("Choy"));
    // A description set on the item becomes the row's accessible description, "12 500 UZS" for the
    // first row.
    tea->setData(QStringLiteral("12 500 UZS"), Qt::AccessibleDescriptionRole);
    auto* bread = new QStandardItem(QStringLiteral("Non"));
    // The accessible text role takes precedence over the display text, so the second row is heard
    // as "Non, 400 g", not "Non".
    bread->setData(QStringLiteral("Non, 400 g"), Qt::AccessibleTextRole);
    bread->setCheckState(Qt::Checked);
    auto* water = new QStandardItem(QStringLiteral("Suv"));
    // A disabled item still appears as a row with a press action, but reports disabled and must
    // not produce a click.
    water->setEnabled(false);
    model->appendRow(tea);
    model->appendRow(bread);
    model->appendRow(water);
    view->setModel(model);
    add(h, view);
    QList<int> tapped;
    QList<int> longPressed;
    QObject::connect(
        view, &QListView::clicked, [&](const QModelIndex& index) { tapped << index.row(); });
    // The predicate offers the long-press action on row 1 only; the callback records each row it
    // is invoked for.
    setAccessibleRowLongPress(
        view, [](int row) { return row == 1; }, [&](int row) { longPressed << row; });
    window_->show();
    test::drainEvents();

    QAccessibleInterface* list = of(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    const struct {
        QString name;
        QString description;
        QStringList state;
        QStringList actions;
    } rows[] = {
        {"Choy", "12 500 UZS", {}, {QAccessibleActionInterface::pressAction()}},
        {"Non, 400 g", "", {"checkable", "checked"},
            {QAccessibleActionInterface::pressAction(), QString::fromLatin1(kLongPressAction)}},
        {"Suv", "", {"disabled"}, {QAccessibleActionInterface::pressAction()}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), rows[i].name);
        EXPECT_EQ(row->text(QAccessible::Description), rows[i].description);
        EXPECT_EQ(flags(row->state()), rows[i].state);
        EXPECT_EQ(row->actionInterface()->actionNames(), rows[i].actions);
        // Each row's parent must be the list, and the list must find the row at the index it was
        // fetched from, so navigation works both ways.
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        // Asking twice for the same row must return the same interface pointer, which is what lets
        // the removal check below work.
        EXPECT_EQ(list->child(i), row) << "one interface per row";
        // Each row is pressed in order; the expectation after the loop is that only rows 0 and 1
        // produced a click.
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(tapped, (QList<int> {0, 1})) << "a disabled row takes no press";
    list->child(1)->actionInterface()->doAction(QString::fromLatin1(kLongPressAction));
    // Row 0 offers no long-press action, so invoking it by name must record nothing; only row 1 is
    // expected in longPressed.
    list->child(0)->actionInterface()->doAction(QString::fromLatin1(kLongPressAction));
    EXPECT_EQ(longPressed, QList<int> {1});

    // The interface of the third row is kept before its rows are removed, so the test can check
    // that it turns invalid instead of standing for some other row.
    QAccessibleInterface* last = list->child(2);
    // Removes the second and third rows, leaving only "Choy"; childCount and the first child's
    // name must follow the model at once.
    model->removeRows(1, 2);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_FALSE(last->isValid()) << "the row it stood for is gone";
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Choy"));
}

TEST_F(ComponentAccessibility, ADisplayTheKeysTypeIntoIsAnEditableTextNamedAndLabelledByItsCaption)
{
    QWidget* h = host();
    auto* caption = new AppText99A0A8(QStringLiteral("Kassada naqd pul:"));
    auto* display = new QWidget;
    display->setMinimumSize(200, 40);
    // The widget's own accessible description is expected to come through unchanged as the field's
    // description.
    display->setAccessibleDescription(QStringLiteral("uzs"));
    QString held = QStringLiteral("1 500");
    bool typedHere = false;
    // Each callback is read when it is asked for, so changing held or typedHere later changes what
    // the field reports without calling setAccessibleField again.
    setAccessibleField(display,
        {.caption = caption,
            .text = [&] { return held; },
            .press = [this] { ++runs; },
            .focused = [&] { return typedHere; }});
    add(h, caption);
    add(h, display);
    window_->show();
    test::drainEvents();

    QAccessibleInterface* field = of(display);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    // The name is the caption's text with its trailing colon removed: "Kassada naqd pul:" becomes
    // "Kassada naqd pul".
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Kassada naqd pul"))
        << "the caption, its colon dropped";
    EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("1 500"));
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("uzs"));
    EXPECT_TRUE(field->state().editable);
    EXPECT_FALSE(field->state().focused);
    // Focus follows the focused callback rather than real keyboard focus, so turning it true must
    // make the field report focused at once.
    typedHere = true;
    EXPECT_TRUE(field->state().focused) << "where the typed keys go now";

    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("1 500"));
    // The cursor is expected at the end of the text, position 5 for "1 500".
    EXPECT_EQ(text->cursorPosition(), 5);
    EXPECT_EQ(field->valueInterface(), nullptr) << "no value that a press could raise or lower";

    // The field must point back to its caption as its label, by exactly one label relation.
    const auto labels = field->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first, of(caption));
    EXPECT_EQ(labels.first().second, QAccessible::Label);

    ASSERT_TRUE(pressable(field));
    field->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 1);
}

TEST_F(ComponentAccessibility, ASecretFieldTellsHowManyCharactersAreTypedNeverWhich)
{
    for (const AppLocalizations* language :
        {static_cast<const AppLocalizations*>(&kUz), static_cast<const AppLocalizations*>(&kRu)}) {
        setCurrentLocalizations(language);
        const bool uzbek = language == &kUz;
        QWidget* h = host();
        auto* caption = new AppText99A0A8(lang("Kirish kodini kiriting", "Введите код доступа"));
        auto* display = new QWidget;
        display->setMinimumSize(200, 40);
        // No text callback is given; secretCount says how many characters are typed and
        // secretLength how many are expected.
        setAccessibleField(
            display, {.caption = caption, .secretCount = [] { return 3; }, .secretLength = 4});
        add(h, caption);
        add(h, display);
        window_->show();

        QAccessibleInterface* field = of(display);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name),
            uzbek ? QStringLiteral("Kirish kodini kiriting")
                  : QStringLiteral("Введите код доступа"));
        EXPECT_TRUE(field->state().passwordEdit);
        // The description tells the count and the length: 3 of 4 gives "Kiritilgan raqamlar: 3 /
        // 4" or "Введено цифр: 3 из 4".
        EXPECT_EQ(field->text(QAccessible::Description),
            uzbek ? QStringLiteral("Kiritilgan raqamlar: 3 / 4")
                  : QStringLiteral("Введено цифр: 3 из 4"));
        // The value stays empty so the typed characters are never exposed through it.
        EXPECT_EQ(field->text(QAccessible::Value), QString());
        EXPECT_EQ(field->valueInterface(), nullptr);
        ASSERT_NE(field->textInterface(), nullptr);
        // The text is one asterisk per typed character; asking for up to 10 still yields only
        // three, since only 3 are typed.
        EXPECT_EQ(field->textInterface()->text(0, 10), QStringLiteral("***"));
    }
}

TEST_F(ComponentAccessibility, ANameInBothLanguagesFollowsTheLanguageWhileTheElementStays)
{
    QWidget* h = host();
    auto* button = new AppTap(new QLabel, {.onTap = [this] { ++runs; }});
    // Both language names are registered on the element; which one is heard depends on the
    // language current when the name is asked for.
    setAccessibleNames(button, QStringLiteral("Mijozni izlash"), QStringLiteral("Поиск клиента"));
    button->setAccessibleName(
        QStringLiteral("clientSearch")); // an identifier loses to the named texts
    add(h, button);
    window_->show();
    // The language is switched only after the element is built and shown, so the name has to be
    // worked out at each query, not fixed when it was set.
    setCurrentLocalizations(&kUz);
    EXPECT_EQ(of(button)->text(QAccessible::Name), QStringLiteral("Mijozni izlash"));
    setCurrentLocalizations(&kRu);
    EXPECT_EQ(of(button)->text(QAccessible::Name), QStringLiteral("Поиск клиента"));
}

TEST_F(ComponentAccessibility, TheBackButtonsLabelFollowsAChangeOfLanguage)
{
    // The language is switched through the provider here, not through setCurrentLocalizations, so
    // the button has to react to the provider's change.
    LanguageProvider language(LanguageProvider::uzbek);
    QWidget* h = host();
    auto* back = new AppBackButton([] {}, true);
    add(h, back);
    window_->show();
    test::drainEvents();
    EXPECT_EQ(of(back->button())->text(QAccessible::Name), QStringLiteral("Orqaga"));
    // Draining events after the switch lets the change reach the button before its name and
    // visible text are checked.
    language.changeLanguage(LanguageProvider::russian);
    test::drainEvents();
    EXPECT_EQ(of(back->button())->text(QAccessible::Name), QStringLiteral("Назад"));
    // The visible text inside the button must switch too, not only the name given to assistive
    // technology.
    EXPECT_EQ(back->button()->findChild<AppWhiteText*>()->text(), QStringLiteral("Назад"))
        << "and so does its picture";
}

TEST_F(ComponentAccessibility, AFieldsPictureIsAPictureUnlessItsActionDoesSomething)
{
    QWidget* h = host();
    auto* field = new QLineEdit;
    // Each action added to the line edit gets a tool button child; the leading one gets no text.
    field->addAction(
        QIcon(QStringLiteral(":/assets/icons/sms_message.svg")), QLineEdit::LeadingPosition);
    QAction* eye = field->addAction(
        QIcon(QStringLiteral(":/assets/icons/eye_open.svg")), QLineEdit::TrailingPosition);
    // Only the trailing action gets a text, and the expectations make it a named push button,
    // while the leading one must be a plain graphic with no press.
    eye->setText(QStringLiteral("Показать пароль"));
    add(h, field);
    window_->show();
    test::drainEvents();
    // Exactly two tool buttons are expected, one per added action; they are told apart by their
    // default action rather than by their order.
    const auto icons = field->findChildren<QToolButton*>();
    ASSERT_EQ(icons.size(), 2);
    for (QToolButton* icon : icons) {
        QAccessibleInterface* iface = of(icon);
        if (icon->defaultAction() == eye) {
            EXPECT_EQ(iface->role(), QAccessible::PushButton);
            EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Показать пароль"));
        } else {
            EXPECT_EQ(iface->role(), QAccessible::Graphic);
            EXPECT_FALSE(pressable(iface)) << "a picture offers nothing to press";
        }
    }
}

// A tappable row is named by what its labels show: a name from outside that looks like markup
// is shown as written and so heard as written; a label that formats is heard as it reads.
TEST_F(ComponentAccessibility, ATappableRowIsNamedByWhatItsLabelsShowEvenWhenItLooksLikeMarkup)
{
    QWidget* h = host();
    // PlainTextLabel is expected to show its text literally, so markup in it must be heard exactly
    // as written.
    const auto plainLabel = [](const QString& t) { return new PlainTextLabel(t); };
    const auto richLabel = [](const QString& t) {
        auto* label = new QLabel(t);
        // A label forced to rich text renders the markup, so the name is the rendered text:
        // "<b>Ali</b> &amp; Vali" is heard as "Ali & Vali".
        label->setTextFormat(Qt::RichText);
        return label;
    };
    // A plain QLabel keeps Qt's automatic format, which takes "<b>Ali</b>" for rich text, so it is
    // heard as "Ali".
    const auto autoLabel = [](const QString& t) { return new QLabel(t); };
    const struct {
        QString shown;
        std::function<QLabel*(const QString&)> label;
        QString heard;
    } cases[] = {
        {QStringLiteral("<b>Ali</b>"), plainLabel, QStringLiteral("<b>Ali</b>")},
        {QStringLiteral("Suv<br>1L"), plainLabel, QStringLiteral("Suv<br>1L")},
        {QStringLiteral("a < b & c"), plainLabel, QStringLiteral("a < b & c")},
        {QStringLiteral("<i>Choy</i> 1 kg"), plainLabel, QStringLiteral("<i>Choy</i> 1 kg")},
        {QStringLiteral("<b>Ali</b> &amp; Vali"), richLabel, QStringLiteral("Ali & Vali")},
        {QStringLiteral("<b>Ali</b>"), autoLabel, QStringLiteral("Ali")},
    };
    std::vector<AppTap*> rows;
    for (const auto& c : cases) {
        // Each row is a tap wrapper around its label, with a tap action so that it is pressable
        // and has to get a name.
        rows.push_back(new AppTap(c.label(c.shown), {.onTap = [] {}}));
        add(h, rows.back());
    }
    window_->show();
    test::drainEvents();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].shown.toStdString());
        EXPECT_EQ(of(rows[i])->text(QAccessible::Name), cases[i].heard);
        EXPECT_TRUE(pressable(of(rows[i])));
    }
    // The list is built twice so that, when it is not empty, the failure message names each widget
    // found.
    EXPECT_TRUE(unnamedPressables(h).isEmpty()) << unnamedPressables(h).join(", ").toStdString();
}

TEST_F(ComponentAccessibility, ATooltipWithAPictureDescribesItsTargetByItsWordsAlone)
{
    QWidget* h = host();
    AppCustomTooltip::Params p;
    // The rich message starts with an image; the expectation is that the description keeps only
    // the words, without the image or the space before them.
    p.richMessage
        = QStringLiteral("<img src=\":/assets/icons/yellow_cart.svg\" width=\"18\" height=\"18\"> "
                         "1. Joriy savat bo'sh!");
    auto* target = new QLabel(QStringLiteral("Tolov (F5)"));
    add(h, new AppCustomTooltip(p, target));
    window_->show();
    EXPECT_EQ(of(target)->text(QAccessible::Description), QStringLiteral("1. Joriy savat bo'sh!"));
}

// The start-up window as the program opens it, then with a dialog and the drawer open.
class WindowAccessibility : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window goes first and events are drained while the clock and the temporary home
        // still exist, so deferred deletions run before those members are destroyed.
        window.reset();
        test::drainEvents();
    }

    // A temporary directory for the application's data; destroyed last, after the window and the
    // clock.
    test::TempDir home;
    ManualClock clock;
    // Declared after clock so it is built after it and destroyed before it; it makes the manual
    // clock the one the application reads.
    ScopedClock scoped {clock};
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowAccessibility, NoPressableElementOfTheStartUpWindowOrAnOpenDialogGoesUnnamed)
{
    // The application starts with its data under the temporary home, so each test opens on an
    // empty data store of its own.
    window = startApplication(StartupOptions {home / "data"});
    test::drainEvents();
    // Checked straight after start-up, while the splash is what is shown.
    EXPECT_EQ(unnamedPressables(window.get()), QStringList {}) << "the splash";
    // Half a second on the manual clock moves the program from the splash to its first page, which
    // is then checked in the same way.
    clock.advance(500ms);
    test::drainEvents();
    EXPECT_EQ(unnamedPressables(window.get()), QStringList {}) << "the first page";

    test::Awaited dialog;
    dialog.start(appShowDialog(new YesNoDialog(QStringLiteral("Buyurtmani o'chirasizmi?"), [] {})));
    test::drainEvents();
    QList<QAccessibleInterface*> dialogs;
    // Every dialog in the window's tree is collected; exactly one is expected while the question
    // is open.
    walk(of(window.get()), [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::Dialog) {
            dialogs << iface;
        }
    });
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first()->text(QAccessible::Name), QStringLiteral("Buyurtmani o'chirasizmi?"))
        << "named by its title";
    // The dialog element itself must not be pressable, only the buttons inside it.
    EXPECT_FALSE(pressable(dialogs.first())) << "the barrier is no control";
    EXPECT_EQ(unnamedPressables(window.get()), QStringList {}) << "a dialog";
    int pressables = 0;
    // Counts pressable elements under the dialog only; the question dialog is expected to have
    // exactly two.
    walk(dialogs.first(), [&](QAccessibleInterface* iface) { pressables += pressable(iface); });
    EXPECT_EQ(pressables, 2) << "its back and delete buttons";

    // The question dialog is closed first, so the drawer is checked alone.
    AppNavigation::pop();
    test::Awaited drawer;
    // A drawer with a single settings entry; the entry must be named by its text like everything
    // else in the window.
    drawer.start(AppNavigation::openEndDrawer(
        new AppDrawer({{DrawerItemEnum::settings, [](DrawerItemEnum) {},
            QStringLiteral("Sozlamalar"), QStringLiteral(":/assets/icons/setting.svg")}})));
    test::drainEvents();
    EXPECT_EQ(unnamedPressables(window.get()), QStringList {}) << "the drawer";
}

// How many elements of the tree under the root carry the text, in their name, description,
// value or the text a reader reads out of them: what a screen reader hears.
int heardTimes(QWidget* root, const QString& text)
{
    // Adds one for each element in the tree, the root included, that test::says reports as saying
    // the text, so a text heard twice counts 2.
    int times = 0;
    walk(of(root), [&](QAccessibleInterface* iface) { times += test::says(iface, text) ? 1 : 0; });
    return times;
}

// A message or a question shown once is heard once: the dialog is named by it, and the text
// inside is not a second element saying the same.
TEST_F(WindowAccessibility, ADialogsMessageOrQuestionIsInTheTreeOnce)
{
    window = startApplication(StartupOptions {home / "data"});
    test::drainEvents();
    clock.advance(500ms);
    test::drainEvents();
    // The full-disk text is taken in Uzbek from the stored texts; the dialog shows it after a
    // prefix, so the name is checked with contains rather than equality.
    const QString full = QString::fromUtf8(texts::kStorageNoSpace.uz);
    const struct {
        const char* what;
        std::function<QWidget*()> make;
        QString said;
    } dialogs[] = {
        {"a full disk",
            [&] { return new AppInfoDialog(QStringLiteral("Sozlama saqlanmadi: ") + full); }, full},
        {"a question",
            [] { return new YesNoDialog(QStringLiteral("Buyurtmani o'chirasizmi?"), [] {}); },
            QStringLiteral("Buyurtmani o'chirasizmi?")},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        test::Awaited shown;
        shown.start(appShowDialog(d.make()));
        test::drainEvents();
        QAccessibleInterface* dialog = nullptr;
        // If more than one dialog were in the tree, the last one found would win; closing each
        // dialog at the end of its round keeps only one open at a time.
        walk(of(window.get()), [&](QAccessibleInterface* iface) {
            if (iface->role() == QAccessible::Dialog) {
                dialog = iface;
            }
        });
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->text(QAccessible::Name).contains(d.said)) << "named by it";
        // Exactly once in the whole window: the dialog's name carries the text, and the label
        // inside must not be heard a second time.
        EXPECT_EQ(heardTimes(window.get(), d.said), 1);
        EXPECT_EQ(unnamedPressables(window.get()), QStringList {}) << "its buttons stay";
        int pressables = 0;
        walk(dialog, [&](QAccessibleInterface* iface) { pressables += pressable(iface); });
        // At least one pressable element, so the dialog can still be dismissed from a screen
        // reader.
        EXPECT_GE(pressables, 1);
        // Closes the dialog before the next round, so the next walk finds only the next dialog.
        AppNavigation::pop();
        test::drainEvents();
    }
}

} // namespace
} // namespace zorv
