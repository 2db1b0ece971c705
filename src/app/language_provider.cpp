/*
 * Holds the application's language as index 0 or 1, loads its localizations and Qt's own control
 * translations, and publishes itself through a process-wide pointer that instance() returns. The
 * constructor takes the language and registers the provider. changeLanguage stores, takes and then
 * emits changed(), which followLanguage callers rerun on. The destructor unregisters and clears
 * the current localizations.
 */
#include "app/language_provider.h"

#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv {

namespace {

LanguageProvider*& currentProvider()
{
    static LanguageProvider* provider = nullptr;
    return provider;
}

// Maps 0 to Russian and anything else, such as 7 or -1, to Uzbek.
int valid(std::int64_t index)
{
    return index == LanguageProvider::russian ? LanguageProvider::russian : LanguageProvider::uzbek;
}

} // namespace

LanguageProvider::LanguageProvider()
    : LanguageProvider(valid(Pref::getInt(PrefKeys::language_key, uzbek)))
{ }

LanguageProvider::LanguageProvider(int index)
{
    take(valid(index));
    currentProvider() = this;
}

LanguageProvider::~LanguageProvider()
{
    if (toolkitTexts_) {
        QCoreApplication::removeTranslator(toolkitTexts_.get());
    }
    // Only the registered provider clears the shared pointer and the current localizations, so
    // destroying a provider that a later one replaced leaves the newer one in place.
    if (currentProvider() == this) {
        currentProvider() = nullptr;
        setCurrentLocalizations(nullptr);
    }
}

LanguageProvider* LanguageProvider::instance()
{
    return currentProvider();
}

void followLanguage(QObject* context, std::function<void()> apply)
{
    // apply runs even when there is no provider; it is then never run again.
    apply();
    if (auto* provider = LanguageProvider::instance()) {
        QObject::connect(provider, &LanguageProvider::changed, context, std::move(apply));
    }
}

QLocale LanguageProvider::locale() const
{
    return index_ == russian ? QLocale(QLocale::Russian, QLocale::Russia)
                             : QLocale(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan);
}

void LanguageProvider::take(int index)
{
    index_ = index;
    localizations_ = lookupAppLocalizations(
        QLocale(index == russian ? QStringLiteral("ru") : QStringLiteral("uz")));
    setCurrentLocalizations(localizations_.get());
    QLocale::setDefault(locale());
    // The toolkit's own control texts (standard buttons and the like), where Qt has them.
    if (toolkitTexts_) {
        // The old translator is uninstalled before make_unique replaces and destroys it, so the
        // application never keeps a pointer to a freed translator.
        QCoreApplication::removeTranslator(toolkitTexts_.get());
    }
    toolkitTexts_ = std::make_unique<QTranslator>();
    if (toolkitTexts_->load(locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkitTexts_.get());
    }
}

void LanguageProvider::changeLanguage(int index)
{
    if ((index != russian && index != uzbek) || index == index_) {
        return;
    }
    // Stored before take(), so when the write throws, the language and the texts stay as they
    // were.
    Pref::setInt(PrefKeys::language_key, index);
    take(index);
    emit changed();
}

} // namespace zorv
