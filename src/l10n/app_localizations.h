#pragma once

#include "l10n/text_pair.h"

#include <QLocale>
#include <QString>

#include <memory>

namespace zorv {

// The localized texts of one language. The screens' texts are the named pairs of l10n/texts/,
// read with localized() or pick(); a few are named getters here as well, for controllers that
// hold the object their screen handed over.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    virtual QString localeName() const = 0;

    virtual QString out_of_stock() const = 0;
    virtual QString sure_to_remove_tab() const = 0;
    virtual QString cancel() const = 0;
    virtual QString ochirish() const = 0;
    virtual QString bu_belgi_bilan_mahsulot_mavjud_emas() const = 0;

    // The Uzbek text for the Uzbek texts, the Russian one for every other.
    virtual bool isUzbek() const { return false; }
    QString pick(const QString& uz, const QString& ru) const { return isUzbek() ? uz : ru; }
    QString pick(const TextPair& text) const;

    // The texts of the current language (the application frame's language index), or null
    // outside the frame, before it has chosen one.
    static const AppLocalizations* of();
    // pick() on of(); Russian when there is no frame, as for any non-Uzbek object.
    static QString text(const QString& uz, const QString& ru);

    // Languages offered: "ru" and "uz", with or without a country.
    static bool isSupported(const QLocale& locale);
};

class AppLocalizationsRu final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ru"); }
    QString out_of_stock() const override;
    QString sure_to_remove_tab() const override;
    QString cancel() const override;
    QString ochirish() const override;
    QString bu_belgi_bilan_mahsulot_mavjud_emas() const override;
};

class AppLocalizationsUz final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("uz"); }
    bool isUzbek() const override { return true; }
    QString out_of_stock() const override;
    QString sure_to_remove_tab() const override;
    QString cancel() const override;
    QString ochirish() const override;
    QString bu_belgi_bilan_mahsulot_mavjud_emas() const override;
};

// A new object for "ru" or "uz"; throws std::invalid_argument for any other language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);

// The frame's chosen texts, read by AppLocalizations::of(). Set by the language supplier.
void setCurrentLocalizations(const AppLocalizations* localizations);

} // namespace zorv
