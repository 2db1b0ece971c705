#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/settings/presentation/bloc/settings_bloc.h"

#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace zorv {

class AppAddNewButton;
class AppTap;
class PrintersContent;
class SettingsContent;

// The till's settings window: a menu of three sections on the left and the chosen section
// on the right. No close button: a tap outside closes it. Every opening starts on the
// printers; a change of section or of language rebuilds it.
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
    QLabel* paymentSystemsText() const { return payments_; }
    // The centred add button under the printers, shown while at least one is saved.
    AppAddNewButton* bottomAddButton() const { return bottomAdd_; }

private:
    void rebuild();

    std::shared_ptr<SettingsBloc> bloc_;
    std::shared_ptr<SettingsContentBloc> contentBloc_;
    QWidget* body_ = nullptr;
    std::vector<AppTap*> menu_;
    QWidget* printers_ = nullptr;
    SettingsContent* settings_ = nullptr;
    QLabel* payments_ = nullptr;
    AppAddNewButton* bottomAdd_ = nullptr;
    // The change comes from a tap inside the part being replaced: rebuild after it returned.
    Coalescer rebuildLater_ {[this] { rebuild(); }};
};

// Registers the settings window with the page registry.
void registerSettingsScreens();

} // namespace zorv
