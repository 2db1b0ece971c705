/*
 * Builds the settings window: a menu of section entries, made once, and a panel on the right where
 * render() swaps in the widget of the chosen section. A menu tap sends the section to
 * SettingsBloc, whose listener schedules render() through renderLater_. render() marks the chosen
 * entry, drops the section that is no longer chosen and makes the chosen one at the top of the
 * panel. The general settings get their own SettingsContentBloc, made and closed together with
 * their widget. The destructor closes whichever blocs still exist, and registerSettingsScreens()
 * gives the page registry a factory for a new window.
 */
#include "features/settings/presentation/settings_dialog.h"

#include "app/accessibility/accessible_rules.h"
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/printing/domain/printers_section_args.h"
#include "features/settings/presentation/settings_content.h"
#include "features/settings/presentation/settings_widgets.h"
#include "l10n/texts/common.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/format/size_config.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The window is 70 times SizeConfig's h() wide and 80 times its v() high. The stretch alignment
// lets the body fill that width.
AppDialogBgParams settingsDialogFrame()
{
    AppDialogBgParams p;
    p.width = SizeConfig::instance().h() * 70;
    p.height = SizeConfig::instance().v() * 80;
    p.padding = QMargins(24, 24, 24, 24);
    p.crossAlignment = CrossAlignment::stretch;
    return p;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : AppDialogBgWidget({}, settingsDialogFrame(), parent)
    , bloc_(std::make_shared<SettingsBloc>())
{
    setObjectName(QStringLiteral("SettingsDialog"));
    // build() must come first, because render() reads entries_, panelColumn_, payments_ and
    // bottomAdd_. The direct render() shows the bloc's default section, the printers, without
    // waiting for a change.
    build();
    // A section chosen from inside a part being replaced shows after the tap has returned.
    bloc_->listen(this, [this](const SettingsState&) { renderLater_.schedule(); });
    render();
}

// contentBloc_ exists only while the general settings are shown, hence the null check.
SettingsDialog::~SettingsDialog()
{
    bloc_->close();
    if (contentBloc_) {
        contentBloc_->close();
    }
}

// Indexes menu_ by the enum's value, which matches because build() fills menu_ in kSettingsTypes
// order. For example, paymentSystems (2) gives the third entry.
AppTap* SettingsDialog::menuEntry(SettingsType type) const
{
    return menu_[static_cast<std::size_t>(type)];
}

QLabel* SettingsDialog::paymentSystemsText() const
{
    return payments_->isHidden() ? nullptr : payments_;
}

AppAddNewButton* SettingsDialog::bottomAddButton() const
{
    return bottomAdd_->isHidden() ? nullptr : bottomAdd_;
}

void SettingsDialog::build()
{
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);

    // The menu is made once: the entry the cashier taps stays the same object for a screen
    // reader while the section it chose shows and while the language changes.
    auto* menu = new QWidget;
    auto* menuColumn = new QVBoxLayout(menu);
    menuColumn->setContentsMargins(0, 8, 0, 0);
    menuColumn->setSpacing(8);
    // The same order fills menu_ and entries_, so index i in either means kSettingsTypes[i], which
    // render() relies on.
    for (SettingsType type : kSettingsTypes) {
        auto* entry = new SettingsTypeEntry(type, false);
        entry->setMinimumHeight(48);
        // A weak pointer keeps the tap from owning the bloc; once the window has gone, lock()
        // fails and the tap does nothing.
        auto* tap = new AppTap(entry, {.onTap = [b = std::weak_ptr(bloc_), type] {
            if (auto bloc = b.lock()) {
                bloc->add(SettingsLeftItemPressedEvent {type});
            }
        }});
        // For example, "settingsMenu2" for the payment systems.
        tap->setObjectName(QStringLiteral("settingsMenu%1").arg(static_cast<int>(type)));
        followLanguage(tap, [tap, type] { tap->setAccessibleName(settingsTypeTitle(type)); });
        // The selected state is read from the entry each time it is asked for, so it follows
        // render() without further calls.
        setAccessibleRules(tap,
            {.role = QAccessible::PageTab, .selected = [entry] { return entry->isSelected(); }});
        menu_.push_back(tap);
        entries_.push_back(entry);
        menuColumn->addWidget(tap);
    }
    menuColumn->addStretch(1);
    // Factors 3 and 5 split the row's width 3:5 between the menu and the panel.
    row->addWidget(menu, 3);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(16);
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("settingsPanel"));
    panel->setStyleSheet(
        QStringLiteral("#settingsPanel { border: 1px solid %1; border-radius: 12px; }")
            .arg(AppColors::css(AppColors::panelBorder)));
    panelColumn_ = new QVBoxLayout(panel);
    // The 1-pixel margins keep the section inside the panel's 1-pixel border.
    panelColumn_->setContentsMargins(1, 1, 1, 1);
    payments_ = new PlainTextLabel(QStringLiteral("Payment systems come very soon !!!"));
    payments_->setObjectName(QStringLiteral("paymentSystemsText"));
    payments_->setAlignment(Qt::AlignCenter);
    {
        QFont f = payments_->font();
        f.setPixelSize(20);
        payments_->setFont(f);
        QPalette p = payments_->palette();
        p.setColor(QPalette::WindowText, AppColors::danger);
        payments_->setPalette(p);
    }
    panelColumn_->addWidget(payments_);
    rightColumn->addWidget(panel, 1);
    // The guarded pointer goes null if the window is deleted before the tap.
    bottomAdd_ = new AppAddNewButton(
        [self = QPointer(this)] {
            spawn(appShowDialog(PageRegistry::create(AppPage::printerSelectDialog), self));
        },
        QString());
    bottomAdd_->setObjectName(QStringLiteral("settingsBottomAddPrinter"));
    followLanguage(bottomAdd_, [add = bottomAdd_] {
        add->setLabel(localized(texts::kAddPrinter));
        add->setAccessibleName(localized(texts::kAddPrinter));
    });
    rightColumn->addWidget(bottomAdd_, 0, Qt::AlignHCenter);
    row->addWidget(right, 5);
    column()->addWidget(body, 1);
}

void SettingsDialog::render()
{
    // render() compares against what exists, so repeated calls with the same state make nothing
    // new.
    const SettingsType shown = bloc_->state().settingsType;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i]->setSelected(kSettingsTypes[i] == shown);
    }
    // The sections are made when shown and go when another is chosen: the cashier is then on
    // the menu. Leaving the general settings forgets their sub-page.
    if (shown != SettingsType::printers && printers_) {
        printers_->hide();
        printers_->deleteLater();
        printers_ = nullptr;
    }
    if (shown != SettingsType::settings && settings_) {
        settings_->hide();
        settings_->deleteLater();
        settings_ = nullptr;
        // The next visit makes a fresh SettingsContentBloc, whose default sub-page is other.
        contentBloc_->close();
        contentBloc_.reset();
    }
    if (shown == SettingsType::printers && !printers_) {
        printers_ = PageRegistry::create(AppPage::printersSection,
            PrintersSectionArgs {.header = [](QWidget* trailing) -> QWidget* {
                return new HeaderOfSettingsContent(SettingsType::printers, trailing);
            }});
        // Index 0 puts the section above the payment systems text, which stays in the column.
        panelColumn_->insertWidget(0, printers_);
    }
    if (shown == SettingsType::settings && !settings_) {
        contentBloc_ = std::make_shared<SettingsContentBloc>();
        settings_ = new SettingsContent(contentBloc_);
        panelColumn_->insertWidget(0, settings_);
    }
    payments_->setVisible(shown == SettingsType::paymentSystems);
    // Whether a printer is saved is read when the section shows, not on every change of the
    // box.
    bottomAdd_->setVisible(
        shown == SettingsType::printers && NuskBoxes::getPrinters().isNotEmpty());
}

void registerSettingsScreens()
{
    // Each opening gets a fresh window, and so a fresh bloc.
    PageRegistry::set(AppPage::settingsDialog, [] { return new SettingsDialog; });
}

} // namespace zorv
