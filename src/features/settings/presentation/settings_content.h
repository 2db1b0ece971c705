#pragma once

#include "app/async/coalescer.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "l10n/text_pair.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace zorv {

class AppRadioTileBase;
class HeaderOfSettingsContent;
class SettingsRow;

// The general settings: the header and either the settings list or the language list. The
// controller is handed in by the window, which keeps it while the section stays shown. Both
// lists are made once and shown by the controller's sub-page; the rows show what is stored and
// follow the language in place.
class SettingsContent : public QWidget {
    Q_OBJECT
public:
    explicit SettingsContent(std::shared_ptr<SettingsContentBloc> bloc, QWidget* parent = nullptr);

    SettingsContentBloc& bloc() const { return *bloc_; }
    HeaderOfSettingsContent* header() const { return header_; }
    // The rows of the settings list (empty while the language list shows).
    const std::vector<SettingsRow*>& rows() const;
    SettingsRow* row(const QString& title) const;
    // The language rows, Russian first (empty while the settings list shows).
    const std::vector<AppRadioTileBase*>& languageRows() const;

    // The cache clearing of the settings list: refused while a shift is open, otherwise asked
    // for; a confirmation empties the stored data and leads to the sign-in page.
    static void clearCache(QWidget* context);

private:
    void render();
    void buildList(QVBoxLayout* column);
    void buildLanguages(QVBoxLayout* column);

    std::shared_ptr<SettingsContentBloc> bloc_;
    HeaderOfSettingsContent* header_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* languagePage_ = nullptr;
    std::vector<SettingsRow*> rows_;
    std::vector<TextPair> rowTitles_;
    SettingsRow* languageRow_ = nullptr;
    std::vector<std::pair<SettingsRow*, std::string>> switches_;
    std::vector<AppRadioTileBase*> languages_;
    Coalescer renderLater_ {[this] { render(); }};
};

} // namespace zorv
