#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/settings/presentation/bloc/settings_bloc.h"

#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zorv {

class AppAddNewButton;
class AppTap;
class PrintersContent;
class SettingsContent;
class SettingsTypeEntry;

// The till's settings window: a menu of three sections on the left and the chosen section
// on the right. No close button: a tap outside closes it. Every opening starts on the
// printers. The menu is made once and follows the language in place; a section is made when
// it is chosen.
class SettingsDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    SettingsBloc& bloc() const { return *bloc_; }
    // The menu entries, in the order of the sections.
    const std::vector<AppTap*>& menuEntries() const { return menu_; }
    AppTap* menuEntry(SettingsType type) const;
    // The printers section while it is shown. Its class belongs to the printing feature, whose
    // header the caller includes to name it; the window itself only holds it as a widget.
    template <class Section = PrintersContent> Section* printersContent() const
    {
        return qobject_cast<Section*>(printers_);
    }
    SettingsContent* settingsContent() const { return settings_; }
    // The payment systems' text while that section shows; null otherwise.
    QLabel* paymentSystemsText() const;
    // The centred add button under the printers, shown while at least one is saved; null
    // otherwise.
    AppAddNewButton* bottomAddButton() const;

private:
    void build();
    void render();

    std::shared_ptr<SettingsBloc> bloc_;
    std::shared_ptr<SettingsContentBloc> contentBloc_;
    std::vector<AppTap*> menu_;
    std::vector<SettingsTypeEntry*> entries_;
    QVBoxLayout* panelColumn_ = nullptr;
    QWidget* printers_ = nullptr;
    SettingsContent* settings_ = nullptr;
    QLabel* payments_ = nullptr;
    AppAddNewButton* bottomAdd_ = nullptr;
    Coalescer renderLater_ {[this] { render(); }};
};

// Registers the settings window with the page registry.
void registerSettingsScreens();

} // namespace zorv
