/*
 * Implements the untyped choice field: a framed tap box with the shown text and a turning arrow,
 * and a list card opened on the top-level window right under the box. open builds one check-list
 * row per text and installs an event filter on the window, which places the card again on resizes
 * and layout requests. close removes the filter, deletes the card later and turns the arrow back.
 * A row tap closes the list first and then hands its index to the subclass's choose. A non-null
 * list_ is the open state that toggle, close, eventFilter and the destructor check.
 */
#include "features/common/presentation/widgets/app_attached_overlay_widget.h"

#include "app/accessibility/accessible_components.h"
#include "app/theme/app_colors.h"

#include "features/common/presentation/widgets/app_check_box.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/turning_icon.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zorv {

namespace {

// An ease-in curve made of one cubic Bezier segment with the control points (0.42, 0) and (1, 1),
// used for the arrow's turn.
QEasingCurve overlayEaseIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The raised card of the list: white, corner radius 5, a shadow of elevation 8.
class ChoiceCard : public QWidget {
public:
    explicit ChoiceCard(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("choice list"));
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
        // Only the rounded path is filled, so the corners outside radius 5 stay transparent and
        // the drop shadow follows the rounded shape.
        painter.fillPath(card, AppColors::white);
    }
};

} // namespace

void AttachedOverlayBase::setShownText(const QString& text)
{
    shownText_ = text;
    shownLabel_->setText(text);
    // The frame tap is described to accessibility with the shown text as its name, so a
    // NameChanged event is sent for it after each change.
    QAccessibleEvent event(tap_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

AttachedOverlayBase::AttachedOverlayBase(
    const QString& shownText, QStringList texts, QList<bool> ticked, QWidget* parent)
    : QWidget(parent)
    , shownText_(shownText)
    , texts_(std::move(texts))
    , ticked_(std::move(ticked))
    , turn_(new QVariantAnimation(this))
{
    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    shownLabel_ = new AppText99A0A8(shownText_);
    // The text takes all the spare width, so the arrow stays at the far end of the row.
    row->addWidget(shownLabel_, 1, Qt::AlignVCenter);
    arrow_ = new TurningIcon(QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(20, 20));
    row->addWidget(arrow_, 0, Qt::AlignVCenter);
    auto* box = new AppContainer(rowBox,
        {.colour = AppColors::white,
            .padding = QMargins(hPx(16), 0, hPx(16), 0),
            .radius = 5,
            .height = vPx(52),
            .border = AppBorder {AppColors::border, 1}});
    // The whole framed box is the tap target, and each tap toggles the list.
    tap_ = new AppTap(box, {.onTap = [this] { toggle(); }});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tap_);

    turn_->setDuration(kTurnMs);
    turn_->setEasingCurve(overlayEaseIn());
    // The animation only drives the arrow: each value it gives is set as the arrow's turns.
    connect(turn_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { arrow_->setTurns(value.toDouble()); });
}

AttachedOverlayBase::~AttachedOverlayBase()
{
    // An open card is a child of the window, not of this field, so it would outlive the field. It
    // is deleted here, and the filter is taken off first.
    if (list_) {
        window()->removeEventFilter(this);
        delete list_;
    }
}

double AttachedOverlayBase::arrowTurns() const
{
    return arrow_->turns();
}

void AttachedOverlayBase::toggle()
{
    if (isOpen())
        close();
    else
        open();
}

void AttachedOverlayBase::open()
{
    // The card is parented to the window, so the field's bounds do not clip it and it can stand
    // over the widgets below.
    auto* card = new ChoiceCard(window());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rows_.clear();
    for (int i = 0; i < texts_.size(); ++i) {
        // value(i, false) leaves a row unticked when ticked_ is shorter than texts_.
        auto* tile = new AppCheckListTile(ticked_.value(i, false), texts_[i]);
        auto* row = new AppTap(tile, {.onTap = [this, i] {
            // close runs before choose, so the list is already going when the subclass's action
            // runs. That action may remove this field.
            close();
            choose(i);
        }});
        setAccessibleRole(row, QAccessible::ListItem);
        rows_.append(row);
        column->addWidget(row);
    }
    // list_ is set before the filter is installed and before placement, because both placeList and
    // eventFilter use it.
    list_ = card;
    window()->installEventFilter(this);
    // The card is placed before show, so it first appears in its place under the box.
    placeList();
    card->show();
    card->raise();
    // Half a turn points the arrow the other way while the list is open.
    turnArrow(0.5);
}

void AttachedOverlayBase::close()
{
    // Closing when nothing is open does nothing, so hideEvent can call it at any time.
    if (!list_)
        return;
    window()->removeEventFilter(this);
    // The list may be closing from inside one of its own rows' taps.
    list_->hide();
    list_->deleteLater();
    list_ = nullptr;
    // rows_ is emptied at once, so rows() never hands out rows of a card that is waiting to be
    // deleted.
    rows_.clear();
    turnArrow(0);
}

void AttachedOverlayBase::placeList()
{
    QWidget* area = window();
    // The box's bottom-left corner, in window coordinates, is where the card's top-left goes. For
    // a box 52 high at (100, 200) in the window, the card moves to (100, 252), as wide as the box
    // and as tall as its rows.
    const QPoint below = tap_->mapTo(area, QPoint(0, tap_->height()));
    list_->setFixedWidth(tap_->width());
    list_->adjustSize();
    list_->move(below);
}

void AttachedOverlayBase::turnArrow(double to)
{
    // The animation starts from the arrow's current turns, so a toggle in the middle of a turn
    // swings back from where the arrow is, over the full kTurnMs.
    turn_->stop();
    turn_->setStartValue(arrow_->turns());
    turn_->setEndValue(to);
    turn_->start();
}

void AttachedOverlayBase::hideEvent(QHideEvent* event)
{
    // Hiding the field closes an open list, which would otherwise stay on the window with no box
    // above it.
    close();
    QWidget::hideEvent(event);
}

bool AttachedOverlayBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only window resizes and layout requests move the card. Every event is then passed on to the
    // base filter, so none is eaten here.
    if (list_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeList();
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv
