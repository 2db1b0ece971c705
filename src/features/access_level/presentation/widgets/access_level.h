#pragma once

#include "features/access_level/presentation/bloc/access_bloc.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include <QWidget>

#include <functional>

namespace zorv {

class AppBlackText;
class OclockWidget;

// A white box with its label in black; a tap calls back.
class AccessLevelButton : public AppTap {
    Q_OBJECT

public:
    AccessLevelButton(const QString& label, Action onTap, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QString label() const;

private:
    AppBlackText* text_;
};

// The level menu: the four level buttons in AccessLevelEnum order, the clock and the date box
// (the local date when the menu is drawn, as d.m.yyyy; the clock's ticking does not redraw it).
// Made once with its screen; the labels follow the language.
class AccessLevel : public QWidget {
    Q_OBJECT

public:
    explicit AccessLevel(std::function<void(AccessLevelEnum)> onChoose, QWidget* parent = nullptr);

    AccessLevelButton* button(AccessLevelEnum level) const;
    OclockWidget* clock() const { return clock_; }
    QString shownDate() const;
    // Takes the date of the moment: the menu is drawn again.
    void refreshDate();

    // The object name of a level's button: "level_sell", "level_x", "level_z", "level_settings".
    static QString nameFor(AccessLevelEnum level);
    static QString labelOf(AccessLevelEnum level);

private:
    OclockWidget* clock_;
    AppBlackText* date_;
};

} // namespace zorv
