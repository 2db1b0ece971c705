/*
 * Draws the sign-in chooser: a rounded white frame whose border colour shows whether it can be
 * used, holding an elided label and an arrow that turns. A tap opens a ChooseList card that is a
 * child of the top-level window, so it floats over the page, placed just under the field. While
 * the list is open, the field filters the window's events to keep the list in place. setItems
 * swaps in new labels and a new action after closing any open list. pick copies the action before
 * closing, because the action may destroy the field.
 */
#include "features/authentication/presentation/widgets/app_choose_field.h"

#include "app/accessibility/accessible_components.h"
#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/common/presentation/widgets/turning_icon.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Sizes in design units, converted through vPx and getH.
constexpr double kChooseFieldHeight = 52;
constexpr double kRowHeight = 48;
constexpr double kBorder = 2;

// The white field with its primary border.
class ChooseFrame : public QWidget {
public:
    ChooseFrame() { setFixedHeight(vPx(kChooseFieldHeight)); }
    void setActive(bool active)
    {
        active_ = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is at least 1 px wide. The path is inset by half the pen on every side so the
        // whole stroke stays inside the widget; for example, a 2 px pen gives a 1 px inset.
        const double border = std::max(1.0, getH(kBorder));
        QPainterPath path;
        path.addRoundedRect(
            QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);
        painter.fillPath(path, AppColors::white);
        painter.setPen(QPen(active_ ? AppColors::primary : AppColors::disabled, border));
        painter.drawPath(path);
    }

private:
    // Starts active. render sets it from whether there are any items.
    bool active_ = true;
};

// The drop-down card: a white rounded rectangle with a soft shadow below it.
class ChooseList : public QWidget {
public:
    explicit ChooseList(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("chooseList"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 4);
        shadow->setColor(AppColors::cardShadow);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(card, AppColors::white);
    }
};

QFont fieldFont()
{
    return AppTheme::current().bodyLarge.font();
}

} // namespace

AppChooseFieldBase::AppChooseFieldBase(
    QStringList labels, const QString& shownText, Picked onPicked, QWidget* parent)
    : QWidget(parent)
    , labels_(std::move(labels))
    , shownText_(shownText)
    , onPicked_(std::move(onPicked))
{
    auto* frame = new ChooseFrame;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(hPx(16), 0, hPx(16), 0);
    label_ = new PlainTextLabel;
    label_->setFont(fieldFont());
    // A long name ends in "…" before the arrow.
    label_->setElided(true);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    arrow_ = new TurningIcon(QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(20, 20));
    row->addWidget(arrow_, 0, Qt::AlignVCenter);
    // The whole frame is a single tap target, and a tap opens or closes the list.
    tap_ = new AppTap(frame, {.onTap = [this] { toggle(); }});
    tap_->setObjectName(QStringLiteral("chooseFieldFrame"));
    // Each rule is a lambda that reads the members when asked, so it reflects later setItems calls
    // without being set again.
    setAccessibleRules(tap_,
        {.role = QAccessible::ComboBox,
            .name = [this] { return label(); },
            .value = [this] { return chosen_ ? shownText_ : QString(); },
            .expanded = [this] { return isOpen(); },
            .choices = [this] { return labels_; },
            .chosen = [this] { return chosenIndex(); },
            .pick = [this](int index) { pick(index); },
            .choiceRow = [this](int index) { return static_cast<QWidget*>(rows_.value(index)); }});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tap_);
    render();
}

// The list is a child of the window, not of this field, so it would outlive the field without this
// explicit delete. The filter on the window is removed as well.
AppChooseFieldBase::~AppChooseFieldBase()
{
    if (list_) {
        window()->removeEventFilter(this);
        delete list_;
    }
}

void AppChooseFieldBase::setItems(
    QStringList labels, const QString& shownText, Picked onPicked, const QString& hint, bool chosen)
{
    // Closing first drops the old rows, whose taps capture indexes into the old labels.
    close();
    // The value a screen reader knew: the shown text, or empty when nothing was chosen.
    const QString chosenBefore = chosen_ ? shownText_ : QString();
    labels_ = std::move(labels);
    shownText_ = shownText;
    hint_ = hint;
    chosen_ = chosen;
    onPicked_ = std::move(onPicked);
    render();
    // An event is sent only when the announced value really changes; setting the same choice again
    // sends nothing.
    if (QAccessible::isActive() && (chosen_ ? shownText_ : QString()) != chosenBefore) {
        // A screen reader hears of the new choice (over the bus: the combo box's name and
        // selection changed).
        QAccessibleValueChangeEvent changed(tap_, chosen_ ? shownText_ : QString());
        QAccessible::updateAccessibility(&changed);
    }
}

QString AppChooseFieldBase::label() const
{
    return hint_.isEmpty() ? shownText_ : hint_;
}

int AppChooseFieldBase::chosenIndex() const
{
    // indexOf returns the first equal label, so with duplicate labels the first one counts as
    // chosen. A shown text that is not in the list gives -1.
    return chosen_ ? static_cast<int>(labels_.indexOf(shownText_)) : -1;
}

void AppChooseFieldBase::pick(int index)
{
    // A local copy keeps the action alive while it runs, even if the field is deleted or setItems
    // replaces onPicked_ during the call.
    const auto picked = onPicked_;
    close();
    // The action may remove this field.
    if (picked && index >= 0 && index < labels_.size()) {
        picked(index);
    }
}

void AppChooseFieldBase::render()
{
    label_->setText(shownText_);
    label_->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(isChoosable() ? AppColors::dark.name() : AppColors::grey.name()));
    // The tap's child is the ChooseFrame made in the constructor; this static_cast relies on that.
    static_cast<ChooseFrame*>(tap_->child())->setActive(isChoosable());
    // A field with no items takes no taps.
    tap_->setEnabled(isChoosable());
}

void AppChooseFieldBase::toggle()
{
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

void AppChooseFieldBase::open()
{
    // Does nothing when the list is already open or when there are no items to show.
    if (isOpen() || !isChoosable()) {
        return;
    }
    auto* card = new ChooseList(window());
    setAccessibleRole(card, QAccessible::List);
    card->setAccessibleName(label());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rows_.clear();
    for (int i = 0; i < labels_.size(); ++i) {
        auto* rowBox = new QWidget;
        rowBox->setFixedHeight(vPx(kRowHeight));
        auto* row = new QHBoxLayout(rowBox);
        row->setContentsMargins(hPx(16), 0, hPx(16), 0);
        auto* text = new PlainTextLabel(labels_[i]);
        text->setFont(fieldFont());
        text->setElided(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
        row->addWidget(text, 1, Qt::AlignVCenter);
        // Each row captures its own index, and pick checks that index against the labels again.
        auto* tap = new AppTap(rowBox, {.onTap = [this, i] { pick(i); }});
        tap->setObjectName(QStringLiteral("chooseRow%1").arg(i));
        tap->setAccessibleName(labels_[i]);
        setAccessibleRules(
            tap, {.role = QAccessible::ListItem, .selected = [field = QPointer(this), i] {
                      return field && field->chosenIndex() == i;
                  }});
        rows_.append(tap);
        column->addWidget(tap);
    }
    // list_ is a QPointer: if the window deletes the card, isOpen becomes false.
    list_ = card;
    window()->installEventFilter(this);
    placeList();
    card->show();
    card->raise();
    // Half a turn points the arrow up while the list is open; close turns it back to 0.
    arrow_->setTurns(0.5);
}

void AppChooseFieldBase::close()
{
    if (!list_) {
        return;
    }
    // The window filter exists only while a list is open.
    window()->removeEventFilter(this);
    // The list may be closing from inside one of its own rows' taps.
    list_->hide();
    list_->deleteLater();
    list_ = nullptr;
    rows_.clear();
    arrow_->setTurns(0);
}

// Maps the field's bottom-left corner into window coordinates. For example, a 52 px field at y 100
// puts the list's top at y 152. The list takes the field's width and the height of its rows.
void AppChooseFieldBase::placeList()
{
    QWidget* area = window();
    const QPoint below = tap_->mapTo(area, QPoint(0, tap_->height()));
    list_->setFixedWidth(tap_->width());
    list_->adjustSize();
    list_->move(below);
}

void AppChooseFieldBase::hideEvent(QHideEvent* event)
{
    // A hidden field closes its list so the card does not stay floating over the window.
    close();
    QWidget::hideEvent(event);
}

bool AppChooseFieldBase::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes and layout changes of the window move the list along with the field. The event is
    // passed on, not consumed.
    if (list_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        placeList();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv
