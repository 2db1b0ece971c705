#include "features/settings/presentation/settings_content.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/common/presentation/dialogs/cache_clearing.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/settings/presentation/settings_widgets.h"
#include "features/shift/domain/shift_records.h"
#include "l10n/app_localizations.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/common.h"
#include "l10n/texts/settings.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace zorv {

namespace {

int languageIndex()
{
    if (auto* language = LanguageProvider::instance()) {
        return language->index();
    }
    const auto stored = Pref::getInt(PrefKeys::language_key, LanguageProvider::uzbek);
    return stored == LanguageProvider::russian ? LanguageProvider::russian
                                               : LanguageProvider::uzbek;
}

// Runs the write of a setting. When the disk refuses it, the cashier reads why over the
// settings, and the setting stays as it was.
void storeSetting(const std::function<void()>& write, QWidget* context)
{
    storeOrTell(write, texts::settingNotSaved, context);
}

} // namespace

SettingsContent::SettingsContent(std::shared_ptr<SettingsContentBloc> bloc, QWidget* parent)
    : QWidget(parent)
    , bloc_(std::move(bloc))
{
    setObjectName(QStringLiteral("SettingsContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A tap that changes the sub-page comes from a row of the page being replaced: rebuild
    // after it has returned.
    bloc_->listen(this, [this](const SettingsContentState&) { buildLater_.schedule(); });
    build();
}

SettingsRow* SettingsContent::row(const QString& title) const
{
    for (auto* r : rows_) {
        if (r->title() == title) {
            return r;
        }
    }
    return nullptr;
}

void SettingsContent::build()
{
    delete body_;
    rows_.clear();
    languages_.clear();
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const SettingsSubContent sub = bloc_->state().subContent;
    header_ = new HeaderOfSettingsContent(
        SettingsType::settings, nullptr, sub, [b = std::weak_ptr(bloc_)] {
            if (auto bloc = b.lock()) {
                bloc->add(SettingsContentChooseEvent {SettingsSubContent::other});
            }
        });
    column->addWidget(header_);
    column->addWidget(new AppDivider);
    if (sub == SettingsSubContent::language) {
        buildLanguages(column);
    } else {
        buildList(column);
    }
    column->addStretch(1);
    layout()->addWidget(body_);
}

void SettingsContent::buildList(QVBoxLayout* column)
{
    QPointer<SettingsContent> self(this);
    const auto rebuildLater = [self] {
        if (self) {
            self->buildLater_.schedule();
        }
    };
    const auto add = [&](SettingsRow::Params params, const char* name) {
        auto* row = new SettingsRow(std::move(params));
        row->setObjectName(QString::fromLatin1(name));
        rows_.push_back(row);
        column->addWidget(row);
        column->addWidget(new AppDivider);
    };
    add({.title = localized(texts::kLanguage),
            .trailingText = languageIndex() == LanguageProvider::russian ? QStringLiteral("Русский")
                                                                         : QStringLiteral("O'zbek"),
            .onTap =
                [b = std::weak_ptr(bloc_)] {
                    if (auto bloc = b.lock()) {
                        bloc->add(SettingsContentChooseEvent {SettingsSubContent::language});
                    }
                }},
        "settingsLanguageRow");
    add({.title = localized(texts::kScalePrefix),
            .trailingText = QStringLiteral("Kg, L, Gr"),
            .onTap = [] { spawn(AppNavigation::showPlainDialog(new TaroziPrefixDialog)); }},
        "settingsScalePrefixRow");
    const auto switchRow = [&](const TextPair& title, const char* key, const char* name) {
        const std::string prefKey = key;
        // Each tap stores the opposite of what is shown at that moment, then the list reads
        // the stored value again.
        const bool shown = Pref::getBool(prefKey);
        add({.title = localized(title),
                .switchValue = shown,
                .onTap =
                    [prefKey, shown, rebuildLater, self] {
                        storeSetting([&] { Pref::setBool(prefKey, !shown); }, self);
                        rebuildLater(); // shows what is stored, also after a refusal
                    }},
            name);
    };
    switchRow(texts::kVirtualKeyboard, PrefKeys::virtual_keyboard, "settingsVirtualKeyboardRow");
    switchRow(texts::kAskForCount, PrefKeys::askForCount, "settingsAskForCountRow");
    switchRow(texts::kPickers, PrefKeys::pickersAvailable, "settingsPickersRow");
    add({.title = localized(texts::kClearCache), .onTap = [self] { clearCache(self); }},
        "settingsClearCacheRow");
}

void SettingsContent::buildLanguages(QVBoxLayout* column)
{
    for (LanguageEnum language : {LanguageEnum::ru, LanguageEnum::uz}) {
        if (language == LanguageEnum::uz) {
            column->addWidget(new AppDivider);
        }
        QPointer<SettingsContent> self(this);
        auto* tile = new AppRadioTile<LanguageEnum>({
            .value = language,
            .labelRule = [](const LanguageEnum& l) { return languageLabel(l); },
            .selectedRule
            = [](const LanguageEnum& l) { return static_cast<int>(l) == languageIndex(); },
            .onChanged =
                [self](const LanguageEnum& l) {
                    const int index = static_cast<int>(l);
                    // Another language notifies every screen, this window included, which
                    // rebuilds after the tap has returned. The provider stores the choice
                    // before it switches: a refused write changes nothing.
                    storeSetting(
                        [index] {
                            if (auto* provider = LanguageProvider::instance()) {
                                provider->changeLanguage(index);
                            }
                            // The language already shown is stored too: the default one was
                            // never written until the cashier picked it.
                            if (Pref::getInt(PrefKeys::language_key, -1) != index) {
                                Pref::setInt(PrefKeys::language_key, index);
                            }
                        },
                        self);
                    if (self) {
                        for (auto* row : self->languages_) {
                            static_cast<AppRadioTile<LanguageEnum>*>(row)->refresh();
                        }
                    }
                },
        });
        tile->setObjectName(language == LanguageEnum::ru ? QStringLiteral("settingsLanguageRu")
                                                         : QStringLiteral("settingsLanguageUz"));
        languages_.push_back(tile);
        column->addWidget(tile);
    }
}

void SettingsContent::clearCache(QWidget* context)
{
    askToClearCache(context, ShiftRecords::openOrOpenedAtBackOffice());
}

} // namespace zorv
