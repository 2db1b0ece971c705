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
    TabFace(const TabModel& tab, bool current, QWidget* close)
        : current_(current)
    {
        setFixedHeight(52);
        setMinimumWidth(120);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 4, 6, 4);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        row->addLayout(column, 1);
        row->addWidget(close, 0, Qt::AlignTop);
        auto* title = new PlainTextLabel(TabsPart::labelOf(tab));
        title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: %1;")
                                 .arg(AppColors::css(AppColors::dark)));
        column->addWidget(title);
        if (tab.client) {
            auto* id = new PlainTextLabel(QStringLiteral("ID: %1").arg(tab.client->id));
            id->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;")
                                  .arg(AppColors::css(AppColors::greyBlue)));
            column->addWidget(id);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(current_ ? AppColors::primary : AppColors::tabBorder, current_ ? 2 : 1));
        p.setBrush(AppColors::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

private:
    bool current_;
};

class Glyph : public QWidget {
public:
    enum Kind { left, right, plus };
    explicit Glyph(Kind kind)
        : kind_(kind)
    {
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
            const auto add = self->actions_.onAdd;
            add();
        }
    }});
    add_->setObjectName(QStringLiteral("AddTabButton"));
    setAccessibleNames(add_, texts::kAddTab);
    row->addWidget(left_);
    row->addWidget(right_);
    row->addWidget(add_);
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
    bool same = tabs.size() == tabs_.size() && currentId_ == currentTab.id;
    for (std::size_t i = 0; same && i < tabs.size(); ++i) {
        same = sameLook(tabs[i], tabs_[i]);
    }
    tabs_ = tabs;
    if (same) {
        return;
    }
    currentId_ = currentTab.id;
    for (AppTap* b : buttons_) {
        strip_->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    buttons_.clear();
    closes_.clear();
    current_ = -1;
    QPointer<TabsPart> self(this);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const TabModel& tab = tabs[i];
        const bool isCurrent = tab.id == currentTab.id;
        if (isCurrent) {
            current_ = static_cast<int>(i);
        }
        auto* close = new CancelButton({.onTap =
                                            [self, id = tab.id] {
                                                if (!self || !self->actions_.onCancel) {
                                                    return;
                                                }
                                                for (const TabModel& t : self->tabs_) {
                                                    if (t.id == id) {
                                                        const auto cancel = self->actions_.onCancel;
                                                        cancel(t);
                                                        return;
                                                    }
                                                }
                                            },
            .colour = AppColors::danger});
        auto* face = new TabFace(tab, isCurrent, close);
        auto* button = new AppTap(face, {.onTap = [self, id = tab.id] {
            if (!self || !self->actions_.onChoose) {
                return;
            }
            for (const TabModel& t : self->tabs_) {
                if (t.id == id) {
                    const auto choose = self->actions_.onChoose;
                    choose(t);
                    return;
                }
            }
        }});
        button->setObjectName(QStringLiteral("TabsButton%1").arg(i));
        button->setAccessibleName(labelOf(tab));
        // The strip is made again whenever the tabs or the current one change.
        setAccessibleRules(
            button, {.role = QAccessible::PageTab, .selected = [isCurrent] { return isCurrent; }});
        close->setObjectName(QStringLiteral("tabClose%1").arg(i));
        // It says which tab it closes.
        setAccessibleRules(close, {.name = [label = labelOf(tab)] {
            return localized(texts::kClose) + QStringLiteral(": ") + label;
        }});
        strip_->insertWidget(static_cast<int>(i), button);
        button->show();
        buttons_.push_back(button);
        closes_.push_back(close);
    }
}

} // namespace zorv
