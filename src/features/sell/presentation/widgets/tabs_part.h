#pragma once

#include "features/sell/data/models/tab_model.h"

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace zorv {

class AppTap;

// The tab strip: "Mijozlar" / "Клиенты", one button per tab (its number, or its client's name
// with "ID: " and the id), the arrows when there is more than one tab, and the plus when a tab
// may be added. The current tab's button has the blue border.
class TabsPart : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const TabModel&)> onChoose;
        std::function<void(const TabModel&)> onCancel;
        std::function<void(bool forward)> onSwitch;
        std::function<void()> onAdd;
    };

    explicit TabsPart(Actions actions, QWidget* parent = nullptr);

    void setTabs(
        const std::vector<TabModel>& tabs, const TabModel& currentTab, bool isAddTabEnabled);

    // The label shown on a tab's button.
    static QString labelOf(const TabModel& tab);

    const std::vector<AppTap*>& tabButtons() const { return buttons_; }
    const std::vector<AppTap*>& closeButtons() const { return closes_; }
    AppTap* leftArrow() const { return left_; }
    AppTap* rightArrow() const { return right_; }
    AppTap* addButton() const { return add_; }
    // The index of the button drawn as current, or -1.
    int currentIndex() const { return current_; }

private:
    Actions actions_;
    QHBoxLayout* strip_;
    QScrollArea* scroll_;
    std::vector<AppTap*> buttons_;
    std::vector<AppTap*> closes_;
    std::vector<QWidget*> faces_;
    AppTap* left_;
    AppTap* right_;
    AppTap* add_;
    std::vector<TabModel> tabs_;
    std::int64_t currentId_ = -2;
    bool addEnabled_ = false;
    int current_ = -1;
};

} // namespace zorv
