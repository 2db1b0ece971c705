#pragma once

#include "l10n/app_localizations.h"

#include <QLocale>
#include <QObject>

#include <functional>
#include <memory>

class QTranslator;

namespace zorv {

// The language setting every screen reads: 0 Russian, 1 Uzbek, always one of the two. The
// application frame owns the one instance; a screen that shows texts connects to changed()
// and sets its texts again.
class LanguageProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int russian = 0;
    static constexpr int uzbek = 1;

    // Starts from the stored language_key (1 when absent; any value other than 0 or 1 too).
    LanguageProvider();
    explicit LanguageProvider(int index);
    ~LanguageProvider() override;

    // The frame's provider, or null before the frame exists.
    static LanguageProvider* instance();

    int index() const { return index_; }
    QLocale locale() const;
    const AppLocalizations& localizations() const { return *localizations_; }

    // With 0 or 1 other than the current index: stores it under language_key (returns once
    // written, throws when the write fails), takes it and notifies. Anything else does nothing.
    void changeLanguage(int index);

signals:
    void changed();

private:
    void take(int index);

    int index_ = uzbek;
    std::unique_ptr<AppLocalizations> localizations_;
    std::unique_ptr<QTranslator> toolkitTexts_;
};

// Runs apply at once and again after every change of the language, for as long as context
// lives: texts a screen sets when it is built follow the setting as the screen stays open.
void followLanguage(QObject* context, std::function<void()> apply);

} // namespace zorv
