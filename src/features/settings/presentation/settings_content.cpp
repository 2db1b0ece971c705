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
    layout->setSpacing(0);
    header_ = new HeaderOfSettingsContent(
        SettingsType::settings, nullptr, bloc_->state().subContent, [b = std::weak_ptr(bloc_)] {
            if (auto bloc = b.lock()) {
                bloc->add(SettingsContentChooseEvent {SettingsSubContent::other});
            }
        });
    layout->addWidget(header_);
    layout->addWidget(new AppDivider);
    // Both sub-pages are made once and shown by state, so the row or the choice the cashier
    // has just tapped stays the same object for a screen reader.
    list_ = new QWidget;
    auto* listColumn = new QVBoxLayout(list_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    buildList(listColumn);
    layout->addWidget(list_);
    languagePage_ = new QWidget;
    auto* languageColumn = new QVBoxLayout(languagePage_);
    languageColumn->setContentsMargins(0, 0, 0, 0);
    languageColumn->setSpacing(0);
    buildLanguages(languageColumn);
    layout->addWidget(languagePage_);
    layout->addStretch(1);
    // A tap that changes the sub-page comes from a row of the page being left: it shows
    // after the tap has returned.
    bloc_->listen(this, [this](const SettingsContentState&) { renderLater_.schedule(); });
    followLanguage(this, [this] {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i]->setTitle(localized(rowTitles_[i]));
        }
        render();
    });
}

SettingsRow* SettingsContent::row(const QString& title) const
{
    for (auto* r : rows()) {
        if (r->title() == title) {
            return r;
        }
    }
    return nullptr;
}

const std::vector<SettingsRow*>& SettingsContent::rows() const
{
    static const std::vector<SettingsRow*> none;
    return list_->isHidden() ? none : rows_;
}

const std::vector<AppRadioTileBase*>& SettingsContent::languageRows() const
{
    static const std::vector<AppRadioTileBase*> none;
    return languagePage_->isHidden() ? none : languages_;
}

void SettingsContent::render()
{
    const SettingsSubContent sub = bloc_->state().subContent;
    header_->setSubContent(sub);
    list_->setVisible(sub != SettingsSubContent::language);
    languagePage_->setVisible(sub == SettingsSubContent::language);
    // What the rows show is read from the store each time: after a refusal too.
    languageRow_->setTrailingText(languageIndex() == LanguageProvider::russian
            ? QStringLiteral("Русский")
            : QStringLiteral("O'zbek"));
    for (const auto& [row, key] : switches_) {
        row->setSwitchValue(Pref::getBool(key));
    }
    for (auto* tile : languages_) {
        static_cast<AppRadioTile<LanguageEnum>*>(tile)->refresh();
    }
}

void SettingsContent::buildList(QVBoxLayout* column)
{
    QPointer<SettingsContent> self(this);
    const auto add = [&](const TextPair& title, SettingsRow::Params params, const char* name) {
        params.title = localized(title);
        auto* row = new SettingsRow(std::move(params));
        row->setObjectName(QString::fromLatin1(name));
        rows_.push_back(row);
        rowTitles_.push_back(title);
        column->addWidget(row);
        column->addWidget(new AppDivider);
        return row;
    };
    languageRow_ = add(texts::kLanguage,
        {.trailingText = QString(),
            .onTap =
                [b = std::weak_ptr(bloc_)] {
                    if (auto bloc = b.lock()) {
                        bloc->add(SettingsContentChooseEvent {SettingsSubContent::language});
                    }
                }},
        "settingsLanguageRow");
    add(texts::kScalePrefix,
        {.trailingText = QStringLiteral("Kg, L, Gr"),
            .onTap = [] { spawn(AppNavigation::showPlainDialog(new TaroziPrefixDialog)); }},
        "settingsScalePrefixRow");
    const auto switchRow = [&](const TextPair& title, const char* key, const char* name) {
        const std::string prefKey = key;
        auto* row = add(title, {.switchValue = Pref::getBool(prefKey)}, name);
        // Each tap stores the opposite of what is shown at that moment, then the row shows
        // what is stored.
        row->setOnTap([prefKey, row, self] {
            const bool shown = row->toggle()->isChecked();
            storeSetting([&] { Pref::setBool(prefKey, !shown); }, self);
            if (self) {
                self->render(); // what is stored, also after a refusal
            }
        });
        switches_.emplace_back(row, prefKey);
    };
    switchRow(texts::kVirtualKeyboard, PrefKeys::virtual_keyboard, "settingsVirtualKeyboardRow");
    switchRow(texts::kAskForCount, PrefKeys::askForCount, "settingsAskForCountRow");
    switchRow(texts::kPickers, PrefKeys::pickersAvailable, "settingsPickersRow");
    add(texts::kClearCache, {.onTap = [self] { clearCache(self); }}, "settingsClearCacheRow");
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
                    // Another language notifies every screen, this one included, which
                    // follows it in place. The provider stores the choice before it
                    // switches: a refused write changes nothing.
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
                        self->render();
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
