#pragma once

#include "features/access_level/presentation/bloc/access_bloc.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zorv {

class AccessBlockedWidget;
class AccessLevel;
class PinCodeLevel;
class AppBackButton;
class AppBaseText;
class AppCopyrightWidget;

// The access screen: the level menu, the PIN pad of the chosen level, the starting-cash keypad
// or the lock-out overlay, under the title on the blue background. A new AccessBloc with each
// page, so every opening starts in the menu.
class AccessLevelPage : public QWidget {
    Q_OBJECT

public:
    explicit AccessLevelPage(QWidget* parent = nullptr);
    ~AccessLevelPage() override;

    AccessBloc& bloc() const { return *bloc_; }
    // The view of the current status (AccessLevel, PinCodeLevel, OpenShiftLevel or the
    // blocked view).
    QWidget* view() const { return view_; }
    AppBackButton* backButton() const { return back_; }
    AppCopyrightWidget* footer() const { return footer_; }
    // The waiting overlay while it shows; null otherwise.
    AccessBlockedWidget* blockedOverlay() const;
    // The level menu and the PIN pad, each made once when first shown and kept, shown again
    // for every visit, so a screen reader keeps the element it is on; null before.
    AccessLevel* menu() const { return menu_; }
    PinCodeLevel* pinPad() const { return pad_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const AccessState& state);
    void retranslate();
    // The view of the state, made when first needed (the starting-cash keypad every time).
    QWidget* viewFor(const AccessState& state);

    std::shared_ptr<AccessBloc> bloc_;
    QVBoxLayout* column_;
    AppBackButton* back_;
    AppBaseText* title_;
    AppBaseText* subtitle_;
    AppCopyrightWidget* footer_;
    QWidget* viewHost_;
    QWidget* view_ = nullptr;
    AccessLevel* menu_ = nullptr;
    QWidget* menuView_ = nullptr;
    PinCodeLevel* pad_ = nullptr;
    QWidget* padView_ = nullptr;
    QWidget* openShiftView_ = nullptr;
    AccessBlockedWidget* blocked_ = nullptr;
    QWidget* blockedView_ = nullptr;
    std::optional<AccessState> shown_;
};

} // namespace zorv
