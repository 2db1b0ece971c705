#include "l10n/app_localizations.h"

#include <stdexcept>

namespace zorv {

namespace {

const AppLocalizations*& current()
{
    static const AppLocalizations* localizations = nullptr;
    return localizations;
}

// The language code with the deprecated forms mapped to today's ones, as QLocale parses them
// ("uz_Latn", "ru_RU" and "ru-RU" all name their language).
QString languageCode(const QLocale& locale)
{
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

const AppLocalizations* AppLocalizations::of() { return current(); }

QString AppLocalizations::text(const QString& uz, const QString& ru)
{
    const auto* l = of();
    return l ? l->pick(uz, ru) : ru;
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    const auto code = languageCode(locale);
    return code == QLatin1String("ru") || code == QLatin1String("uz");
}

void setCurrentLocalizations(const AppLocalizations* localizations)
{
    current() = localizations;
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
    throw std::invalid_argument(
        "AppLocalizations.delegate failed to load unsupported locale \"" +
        locale.bcp47Name().toStdString() +
        "\". This is likely an issue with the localizations generation tool. Please file an "
        "issue on GitHub with a reproducible sample app and the gen-l10n configuration that "
        "was used.");
}

QString AppLocalizationsRu::out_of_stock() const
{
    return QStringLiteral("Этот товара нет на складе");
}
QString AppLocalizationsRu::sure_to_remove_tab() const
{
    return QStringLiteral("Вы хотите удалить клиента?");
}
QString AppLocalizationsRu::cancel() const { return QStringLiteral("Отмена"); }
QString AppLocalizationsRu::ochirish() const { return QStringLiteral("Удалить"); }
QString AppLocalizationsRu::bu_belgi_bilan_mahsulot_mavjud_emas() const
{
    return QStringLiteral("Нет продукта с этим штрих-кодом");
}

QString AppLocalizationsUz::out_of_stock() const
{
    return QStringLiteral("Bu mahsulot omborda qolmagan");
}
QString AppLocalizationsUz::sure_to_remove_tab() const
{
    return QStringLiteral("Mijozni o'chirimoqchimisiz?");
}
QString AppLocalizationsUz::cancel() const { return QStringLiteral("Bekor qilish"); }
QString AppLocalizationsUz::ochirish() const { return QStringLiteral("O'chirish"); }
QString AppLocalizationsUz::bu_belgi_bilan_mahsulot_mavjud_emas() const
{
    return QStringLiteral("Ushbu shtrix-kodli mahsulot mavjud emas");
}

} // namespace zorv
