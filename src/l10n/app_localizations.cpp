/*
 * Keeps a process-wide pointer to the current language's texts and resolves text pairs against it,
 * falling back to Russian when none is set. Locales are reduced to a language code, and
 * lookupAppLocalizations builds the Russian or Uzbek object for that code. Each named getter
 * returns one side of its text pair as UTF-8.
 */
#include "l10n/app_localizations.h"

#include "l10n/texts/common.h"

#include <stdexcept>

namespace zorv {

namespace {

const AppLocalizations*& currentTexts()
{
    // This pointer does not own the object: it holds whatever setCurrentLocalizations last set and
    // stays null until then.
    static const AppLocalizations* localizations = nullptr;
    return localizations;
}

// The language code with the deprecated forms mapped to today's ones, as QLocale parses them
// ("uz_Latn", "ru_RU" and "ru-RU" all name their language).
QString languageCode(const QLocale& locale)
{
    // Russian and Uzbek are matched by language, so any script or country variant maps to them.
    // Any other locale keeps the part of its name before the underscore, so "de_DE" gives "de".
    switch (locale.language()) {
    case QLocale::Russian:
        return QStringLiteral("ru");
    case QLocale::Uzbek:
        return QStringLiteral("uz");
    default:
        return locale.name().section(QLatin1Char('_'), 0, 0);
    }
}

} // namespace

const AppLocalizations* AppLocalizations::of()
{
    return currentTexts();
}

QString AppLocalizations::text(const QString& uz, const QString& ru)
{
    const auto* l = of();
    return l ? l->pick(uz, ru) : ru;
}

QString AppLocalizations::pick(const TextPair& text) const
{
    return QString::fromUtf8(isUzbek() ? text.uz : text.ru);
}

QString localized(const TextPair& text)
{
    const auto* l = AppLocalizations::of();
    // When no texts are set, localized() falls back to the Russian side, the same way text() does.
    return l ? l->pick(text) : QString::fromUtf8(text.ru);
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    const auto code = languageCode(locale);
    return code == QLatin1String("ru") || code == QLatin1String("uz");
}

void setCurrentLocalizations(const AppLocalizations* localizations)
{
    // Only the pointer is stored, so the caller must keep the object alive while it is current.
    currentTexts() = localizations;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{
    const auto code = languageCode(locale);
    if (code == QLatin1String("ru")) {
        return std::make_unique<AppLocalizationsRu>();
    }
    if (code == QLatin1String("uz")) {
        return std::make_unique<AppLocalizationsUz>();
    }
    // Any code other than "ru" and "uz" throws, with the locale's BCP 47 name in the message.
    throw std::invalid_argument("AppLocalizations.delegate failed to load unsupported locale \""
        + locale.bcp47Name().toStdString()
        + "\". This is likely an issue with the localizations generation tool. Please file an "
          "issue on GitHub with a reproducible sample app and the gen-l10n configuration that "
          "was used.");
}

QString AppLocalizationsRu::out_of_stock() const
{
    return QString::fromUtf8(texts::kOutOfStock.ru);
}
QString AppLocalizationsRu::sure_to_remove_tab() const
{
    return QString::fromUtf8(texts::kRemoveClientQuestion.ru);
}
QString AppLocalizationsRu::cancel() const
{
    return QString::fromUtf8(texts::kCancel.ru);
}
QString AppLocalizationsRu::ochirish() const
{
    return QString::fromUtf8(texts::kDelete.ru);
}
QString AppLocalizationsRu::bu_belgi_bilan_mahsulot_mavjud_emas() const
{
    return QString::fromUtf8(texts::kNoProductWithBarcode.ru);
}

QString AppLocalizationsUz::out_of_stock() const
{
    return QString::fromUtf8(texts::kOutOfStock.uz);
}
QString AppLocalizationsUz::sure_to_remove_tab() const
{
    return QString::fromUtf8(texts::kRemoveClientQuestion.uz);
}
QString AppLocalizationsUz::cancel() const
{
    return QString::fromUtf8(texts::kCancel.uz);
}
QString AppLocalizationsUz::ochirish() const
{
    return QString::fromUtf8(texts::kDelete.uz);
}
QString AppLocalizationsUz::bu_belgi_bilan_mahsulot_mavjud_emas() const
{
    return QString::fromUtf8(texts::kNoProductWithBarcode.uz);
}

} // namespace zorv
