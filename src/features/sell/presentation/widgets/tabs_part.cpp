/*
 * Builds the client tab strip. `TabFace` paints one tab's card: the label, an optional client id
 * and a border. `Glyph` paints the arrows and the plus. The constructor builds a caption, a
 * horizontally scrolling strip that ends in a stretch, and three `AppTap` buttons. `setTabs` is
 * the only update path. It grows or shrinks the parallel `buttons_`, `closes_` and `faces_` at
 * their end, then refreshes the faces, the accessible names and `current_`. All callbacks hold a
 * `QPointer` and read `tabs_` at tap time, so they do nothing once the strip is gone and always
 * see the latest tabs.
 */
#include "features/sell/presentation/widgets/tabs_part.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorv {

namespace {

class TabFace : public QWidget {
public:
    // The close button goes into the face's own row, top-aligned, so it sits inside the tapped
    // card. Height is fixed at 52 and width is at least 120.
    explicit TabFace(QWidget* close)
    {
        setFixedHeight(52);
        setMinimumWidth(120);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 4, 6, 4);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        row->addLayout(column, 1);
        row->addWidget(close, 0, Qt::AlignTop);
        title_ = new PlainTextLabel;
        title_->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: %1;")
                                  .arg(AppColors::css(AppColors::dark)));
        column->addWidget(title_);
        id_ = new PlainTextLabel;
        id_->setStyleSheet(
            QStringLiteral("font-size: 11px; color: %1;").arg(AppColors::css(AppColors::greyBlue)));
        column->addWidget(id_);
    }

    // The tab it stands for now: its label, its client's id under it, the current one's border.
    void show(const TabModel& tab, bool current)
    {
        title_->setText(TabsPart::labelOf(tab));
        id_->setVisible(tab.client.has_value());
        if (tab.client) {
            id_->setText(QStringLiteral("ID: %1").arg(tab.client->id));
        }
        // Repaints only when the current state flips, because `paintEvent` reads nothing but
        // `current_`. The labels repaint themselves on `setText`.
        if (current != current_) {
            current_ = current;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(current_ ? AppColors::primary : AppColors::tabBorder, current_ ? 2 : 1));
        p.setBrush(AppColors::white);
        // Inset by 1 px because the pen straddles the path. Otherwise half of the 2 px current
        // border would be clipped at the widget edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

private:
    PlainTextLabel* title_;
    PlainTextLabel* id_;
    bool current_ = false;
};

class Glyph : public QWidget {
public:
    enum Kind { left, right, plus };
    explicit Glyph(Kind kind)
        : kind_(kind)
    {
        // `paintEvent`'s coordinates assume this 45×45 size, centred on 22.5.
        setFixedSize(45, 45);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (kind_ == plus) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::primary);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
            p.setPen(QPen(AppColors::white, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14, 22.5), QPointF(31, 22.5));
            p.drawLine(QPointF(22.5, 14), QPointF(22.5, 31));
            return;
        }
        p.setPen(QPen(AppColors::dark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // `d` mirrors the chevron. For `left` the x values are 26.5, 18.5, 26.5, so the point
        // faces left. For `right` they are 18.5, 26.5, 18.5.
        const double d = kind_ == left ? -1 : 1;
        p.drawPolyline(QPolygonF(
            {QPointF(22.5 - 4 * d, 14), QPointF(22.5 + 4 * d, 22.5), QPointF(22.5 - 4 * d, 31)}));
    }

private:
    Kind kind_;
};

} // namespace

TabsPart::TabsPart(Actions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("TabsPart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(11);
    auto* label = new PlainTextLabel;
    followLanguage(
        label, [label] { label->setText(localized(texts::kClients) + QStringLiteral(":")); });
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;")
                             .arg(AppColors::css(AppColors::dark)));
    row->addWidget(label);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // Tab stops on the tabs, not on their strip
    // With `widgetResizable`, the holder fills the viewport. The trailing stretch then packs the
    // tab buttons to the left.
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setFixedHeight(60);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* holder = new QWidget;
    strip_ = new QHBoxLayout(holder);
    strip_->setContentsMargins(0, 0, 0, 0);
    strip_->setSpacing(11);
    strip_->addStretch(1);
    scroll_->setWidget(holder);
    row->addWidget(scroll_, 1);
    // The buttons' callbacks may run after this widget is destroyed. Each one checks `self` before
    // touching `actions_`.
    QPointer<TabsPart> self(this);
    left_ = new AppTap(new Glyph(Glyph::left), {.onTap = [self] {
        if (self && self->actions_.onSwitch) {
            self->actions_.onSwitch(false);
        }
    }});
    left_->setObjectName(QStringLiteral("tabsLeft"));
    right_ = new AppTap(new Glyph(Glyph::right), {.onTap = [self] {
        if (self && self->actions_.onSwitch) {
            self->actions_.onSwitch(true);
        }
    }});
    right_->setObjectName(QStringLiteral("tabsRight"));
    add_ = new AppTap(new Glyph(Glyph::plus), {.onTap = [self] {
        if (self && self->actions_.onAdd) {
            // `onAdd` is copied before the call, so the function object stays alive even if the
            // call destroys this widget.
            const auto add = self->actions_.onAdd;
            add();
        }
    }});
    add_->setObjectName(QStringLiteral("AddTabButton"));
    setAccessibleNames(add_, texts::kAddTab);
    row->addWidget(left_);
    row->addWidget(right_);
    row->addWidget(add_);
    // Starts with no tabs: both arrows are hidden (they need at least two tabs), and the plus is
    // shown.
    setTabs({}, TabModel::empty(), true);
}

QString TabsPart::labelOf(const TabModel& tab)
{
    if (tab.client) {
        return QString::fromStdString(tab.client->name);
    }
    return QStringLiteral("Tab %1").arg(tab.number);
}

void TabsPart::setTabs(
    const std::vector<TabModel>& tabs, const TabModel& currentTab, bool isAddTabEnabled)
{
    left_->setVisible(tabs.size() > 1);
    right_->setVisible(tabs.size() > 1);
    add_->setVisible(isAddTabEnabled);
    addEnabled_ = isAddTabEnabled;
    // Labels and the border depend on tabs' numbers, clients and the current id only.
    const auto sameLook = [](const TabModel& a, const TabModel& b) {
        return a.id == b.id && a.number == b.number && a.client == b.client;
    };
    // A change that leaves ids, numbers, clients and the current id alike counts as the same look.
    // For example, a change only to a tab's basket returns early without touching the buttons.
    bool same = tabs.size() == tabs_.size() && currentId_ == currentTab.id;
    for (std::size_t i = 0; same && i < tabs.size(); ++i) {
        same = sameLook(tabs[i], tabs_[i]);
    }
    // Stored before the early return, so the tap callbacks, which read `tabs_[i]` when pressed,
    // get the newest tab data even when nothing is redrawn.
    tabs_ = tabs;
    if (same) {
        return;
    }
    currentId_ = currentTab.id;
    // The buttons stay while the tabs and the current one change: the tab a cashier has just
    // chosen is the same object for a screen reader. Button i shows the i-th tab; buttons are
    // added or taken off at the end only.
    while (buttons_.size() > tabs.size()) {
        // Trims from the end. For example, 5 buttons and 3 tabs remove buttons 4 and 3, and
        // buttons 0–2 then show tabs 0–2.
        AppTap* b = buttons_.back();
        buttons_.pop_back();
        closes_.pop_back();
        faces_.pop_back();
        strip_->removeWidget(b);
        b->hide();
        // Deleted later because this may be the very button whose tap is being handled.
        b->deleteLater(); // it may be the one being pressed
    }
    QPointer<TabsPart> self(this);
    while (buttons_.size() < tabs.size()) {
        // Each callback captures the button's position `i`. A deferred tap can arrive after the
        // list shrank, hence the `i < tabs_.size()` checks.
        const std::size_t i = buttons_.size();
        auto* close = new CancelButton(
            {.onTap =
                    [self, i] {
                        if (!self || !self->actions_.onCancel || i >= self->tabs_.size()) {
                            return;
                        }
                        const auto cancel = self->actions_.onCancel;
                        cancel(self->tabs_[i]);
                    },
                .colour = AppColors::danger});
        auto* face = new TabFace(close);
        auto* button = new AppTap(face, {.onTap = [self, i] {
            if (!self || !self->actions_.onChoose || i >= self->tabs_.size()) {
                return;
            }
            const auto choose = self->actions_.onChoose;
            choose(self->tabs_[i]);
        }});
        button->setObjectName(QStringLiteral("TabsButton%1").arg(i));
        // `selected` is evaluated whenever asked, so it follows `current_` without the rule being
        // set again.
        setAccessibleRules(button, {.role = QAccessible::PageTab, .selected = [self, i] {
                                        return self && self->current_ == static_cast<int>(i);
                                    }});
        close->setObjectName(QStringLiteral("tabClose%1").arg(i));
        // It says which tab it closes.
        setAccessibleRules(close, {.name = [self, i] {
            const QString label
                = self && i < self->tabs_.size() ? labelOf(self->tabs_[i]) : QString();
            return localized(texts::kClose) + QStringLiteral(": ") + label;
        }});
        // Inserting at `i` keeps the buttons in tab order, ahead of the trailing stretch.
        strip_->insertWidget(static_cast<int>(i), button);
        button->show();
        buttons_.push_back(button);
        closes_.push_back(close);
        faces_.push_back(face);
    }
    // If no tab's id matches `currentTab.id`, this stays -1 and no face is drawn as current.
    current_ = -1;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const bool isCurrent = tabs[i].id == currentTab.id;
        if (isCurrent) {
            current_ = static_cast<int>(i);
        }
        // The cast holds because only `TabFace` objects are pushed into `faces_`.
        static_cast<TabFace*>(faces_[i])->show(tabs[i], isCurrent);
        buttons_[i]->setAccessibleName(labelOf(tabs[i]));
        // A selected-state change is sent for each button, so assistive tools re-query `selected`,
        // which reads `current_` just set above.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(buttons_[i], changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace zorv
