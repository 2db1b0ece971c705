/*
 * Shows the entries of the remote-orders box as a scrolled column of tappable items, each with a
 * mark, two lines of text and a highlight frame. RemoteOrdersList keeps its items in items_ and
 * reuses them. rebuild reads the box again, removes surplus items from the end and refreshes the
 * kept ones in place through RemoteOrderListItem::show. It appends new items above the trailing
 * stretch. setMarks skips the rebuild when the marks equal the ones last built. A tap reports the
 * entry that sits at the item's position in the box at the moment of the tap.
 */
#include "features/orders/presentation/widgets/remote_orders_list.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "storage/nusk/nusk_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The slot, the check and the indicator are all this square, so swapping marks never moves the
// texts.
constexpr int kMarkSize = 24;

// One size and weight per label; the colour goes to WindowText in the label's own palette.
PlainTextLabel* remoteText(const QString& value, int size, bool bold, const QColor& colour)
{
    auto* l = new PlainTextLabel(value);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// A green round check mark.
class CheckMark : public QWidget {
public:
    CheckMark()
    {
        // The object name lets findChild reach the check mark.
        setObjectName(QStringLiteral("remoteOrderCheck"));
        setFixedSize(kMarkSize, kMarkSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::success);
        // Inset by a pixel so the antialiased edge is not clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QPainterPath tick;
        // The tick's points are fractions of the size. At 24 px they land at (6.72, 12.48),
        // (10.56, 16.32) and (17.76, 8.64).
        tick.moveTo(width() * 0.28, height() * 0.52);
        tick.lineTo(width() * 0.44, height() * 0.68);
        tick.lineTo(width() * 0.74, height() * 0.36);
        p.setPen(QPen(AppColors::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
};

// The entry's face: white, framed in the primary colour while highlighted.
class ItemFace : public QWidget {
public:
    explicit ItemFace(bool highlighted)
        : highlighted_(highlighted)
    { }
    void setHighlighted(bool highlighted)
    {
        // Repaints only when the state actually changes.
        if (highlighted != highlighted_) {
            highlighted_ = highlighted;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(highlighted_ ? AppColors::selectedTile : AppColors::white);
        p.setPen(highlighted_ ? QPen(AppColors::primary, 2) : QPen(AppColors::panelBorder, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

private:
    bool highlighted_;
};

} // namespace

RemoteOrderListItem::RemoteOrderListItem(const OrderFromSocketModel& entry, RemoteOrderMark mark,
    bool highlighted, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , mark_(mark)
    , highlighted_(highlighted)
{
    setObjectName(QStringLiteral("RemoteOrderListItem"));
    // The face holds the row layout and is wrapped in the AppTap below, so the whole face answers
    // a tap.
    face_ = new ItemFace(highlighted);
    auto* row = new QHBoxLayout(face_);
    row->setContentsMargins(12, 8, 14, 8);
    row->setSpacing(12);
    // Both marks sit in one fixed slot and show only toggles their visibility. With no mark both
    // are hidden, and the slot keeps its width so the texts stay aligned.
    auto* markSlot = new QWidget;
    markSlot->setFixedSize(kMarkSize, kMarkSize);
    auto* markLayout = new QHBoxLayout(markSlot);
    markLayout->setContentsMargins(0, 0, 0, 0);
    check_ = new CheckMark;
    busy_ = new ActivityIndicator(AppColors::primary, 9);
    markLayout->addWidget(check_);
    markLayout->addWidget(busy_);
    row->addWidget(markSlot, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The title is the back office's: each of its two places takes half the row and cuts it
    // there, so a long title never widens the list.
    auto* title = remoteText(QString(), 16, true, AppColors::panelText);
    title->setElided(true);
    title_ = title;
    subtitle_ = remoteText(QString(), 13, false, AppColors::panelSecondaryText);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    auto* again = remoteText(QString(), 15, false, AppColors::panelText);
    again->setElided(true);
    again->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    again_ = again;
    row->addWidget(again, 1);

    // tap_ is the widget that carries the order's object name and accessible name.
    tap_ = new AppTap(face_, {.onTap = std::move(onTap)});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tap_);
    // The first build and every later refresh go through show, so the initial values set above are
    // set once more there.
    show(entry, mark, highlighted);
}

void RemoteOrderListItem::show(
    const OrderFromSocketModel& entry, RemoteOrderMark mark, bool highlighted)
{
    mark_ = mark;
    highlighted_ = highlighted;
    const QString titleText = QString::fromStdString(entry.title);
    title_->setText(titleText);
    subtitle_->setText(QString::number(entry.orderId));
    again_->setText(titleText);
    // At most one mark is visible; none hides both.
    check_->setVisible(mark == RemoteOrderMark::check);
    busy_->setVisible(mark == RemoteOrderMark::busy);
    static_cast<ItemFace*>(face_)->setHighlighted(highlighted);
    // The name follows the entry now shown, so after a refresh in place the item is found by its
    // current order id.
    tap_->setObjectName(QStringLiteral("remoteOrder%1").arg(entry.orderId));
    tap_->setAccessibleName(titleText);
}

QString RemoteOrderListItem::title() const
{
    return title_->text();
}

QString RemoteOrderListItem::subtitle() const
{
    return subtitle_->text();
}

RemoteOrdersList::RemoteOrdersList(
    std::function<void(const OrderFromSocketModel&, int)> onPressed, QWidget* parent)
    : QWidget(parent)
    , onPressed_(std::move(onPressed))
{
    setObjectName(QStringLiteral("remoteOrdersList"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the inner column takes the scroll area's width and the elided labels cut at
    // the visible width.
    scroll->setWidgetResizable(true);
    // No background of its own on the viewport or the column, so the parent's ground shows
    // through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 4, 0, 4);
    column_->setSpacing(6);
    // The stretch stays last; items are inserted before it, so they stack at the top.
    column_->addStretch(1);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void RemoteOrdersList::setMarks(const Marks& marks)
{
    // built_ stays empty until the first rebuild, so the first call always builds, even with
    // default marks.
    if (built_ && *built_ == marks) {
        return;
    }
    marks_ = marks;
    rebuild();
}

void RemoteOrdersList::rebuild()
{
    // Records the marks this build used; setMarks compares against them.
    built_ = marks_;
    // The box is read afresh on every rebuild, and its values give the order of the positions.
    const auto entries = NuskBoxes::getRemoteOrders().values().toList();
    // The entries stay while the marks change: the one a cashier has just pressed is the same
    // object for a screen reader. Entries are added or taken off at the end only.
    while (items_.size() > entries.size()) {
        RemoteOrderListItem* item = items_.back();
        items_.pop_back();
        // Hidden at once so it leaves the column now, while its deletion waits for the event loop.
        item->hide();
        item->deleteLater(); // it may be the one being pressed
    }
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const OrderFromSocketModel& entry = entries[position];
        // A check outranks busy. While busy with checkedOrderId 17, entry 17 gets the check and
        // every other entry gets the indicator.
        RemoteOrderMark mark = RemoteOrderMark::none;
        if (marks_.checkedOrderId == entry.orderId) {
            mark = RemoteOrderMark::check;
        } else if (marks_.busy) {
            mark = RemoteOrderMark::busy;
        }
        // Matched by position; the default -1 highlights nothing.
        const bool highlighted = static_cast<int>(position) == marks_.highlighted;
        if (position < items_.size()) {
            items_[position]->show(entry, mark, highlighted);
            continue;
        }
        // The handler captures the position, not the entry, and reads the box again at tap time. A
        // reused item therefore reports whatever now sits at its place, and a position past the
        // box's end reports nothing.
        auto* item = new RemoteOrderListItem(entry, mark, highlighted, [this, position] {
            const auto now = NuskBoxes::getRemoteOrders().values().toList();
            if (onPressed_ && position < now.size()) {
                onPressed_(now[position], static_cast<int>(position));
            }
        });
        // count() - 1 is the stretch's index, so each new item goes just above it.
        column_->insertWidget(column_->count() - 1, item);
        items_.push_back(item);
    }
}

} // namespace zorv
