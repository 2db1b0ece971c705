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

AppDialogBgParams frameParams()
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
    : AppDialogBgWidget({}, frameParams(), parent)
    , bloc_(std::make_shared<SettingsBloc>())
{
    setObjectName(QStringLiteral("SettingsDialog"));
    bloc_->listen(this, [this](const SettingsState&) { rebuildLater_.schedule(); });
    if (auto* language = LanguageProvider::instance()) {
        connect(language, &LanguageProvider::changed, this, [this] { rebuildLater_.schedule(); });
    }
    rebuild();
}

SettingsDialog::~SettingsDialog()
{
    bloc_->close();
    if (contentBloc_) {
        contentBloc_->close();
    }
}

AppTap* SettingsDialog::menuEntry(SettingsType type) const
{
    return menu_[static_cast<std::size_t>(type)];
}

void SettingsDialog::rebuild()
{
    delete body_;
    menu_.clear();
    printers_ = nullptr;
    settings_ = nullptr;
    payments_ = nullptr;
    bottomAdd_ = nullptr;
    const SettingsType shown = bloc_->state().settingsType;
    if (shown != SettingsType::settings && contentBloc_) {
        // Leaving the general settings forgets their sub-page.
        contentBloc_->close();
        contentBloc_.reset();
    }

    body_ = new QWidget;
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);

    auto* menu = new QWidget;
    auto* menuColumn = new QVBoxLayout(menu);
    menuColumn->setContentsMargins(0, 8, 0, 0);
    menuColumn->setSpacing(8);
    for (SettingsType type : kSettingsTypes) {
        auto* entry = settingsTypeEntry(type, type == shown);
        entry->setMinimumHeight(48);
        auto* tap = new AppTap(entry, {.onTap = [b = std::weak_ptr(bloc_), type] {
            if (auto bloc = b.lock()) {
                bloc->add(SettingsLeftItemPressedEvent {type});
            }
        }});
        tap->setObjectName(QStringLiteral("settingsMenu%1").arg(static_cast<int>(type)));
        tap->setAccessibleName(settingsTypeTitle(type));
        // The menu is made again for each section shown.
        setAccessibleRules(tap,
            {.role = QAccessible::PageTab,
                .selected = [current = type == shown] { return current; }});
        menu_.push_back(tap);
        menuColumn->addWidget(tap);
    }
    menuColumn->addStretch(1);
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
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(1, 1, 1, 1);
    switch (shown) {
    case SettingsType::printers:
        printers_ = PageRegistry::create(AppPage::printersSection,
            PrintersSectionArgs {.header = [](QWidget* trailing) -> QWidget* {
                return new HeaderOfSettingsContent(SettingsType::printers, trailing);
            }});
        panelColumn->addWidget(printers_);
        break;
    case SettingsType::settings:
        if (!contentBloc_) {
            contentBloc_ = std::make_shared<SettingsContentBloc>();
        }
        settings_ = new SettingsContent(contentBloc_);
        panelColumn->addWidget(settings_);
        break;
    case SettingsType::paymentSystems:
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
        panelColumn->addWidget(payments_);
        break;
    }
    rightColumn->addWidget(panel, 1);
    // Whether a printer is saved is read at each rebuild, not on every change of the box.
    if (shown == SettingsType::printers && NuskBoxes::getPrinters().isNotEmpty()) {
        bottomAdd_ = new AppAddNewButton(
            [self = QPointer(this)] {
                spawn(appShowDialog(PageRegistry::create(AppPage::printerSelectDialog), self));
            },
            localized(texts::kAddPrinter));
        bottomAdd_->setObjectName(QStringLiteral("settingsBottomAddPrinter"));
        bottomAdd_->setAccessibleName(localized(texts::kAddPrinter));
        rightColumn->addWidget(bottomAdd_, 0, Qt::AlignHCenter);
    }
    row->addWidget(right, 5);
    column()->addWidget(body_, 1);
}

void registerSettingsScreens()
{
    PageRegistry::set(AppPage::settingsDialog, [] { return new SettingsDialog; });
}

} // namespace zorv
