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

constexpr int kMarkSize = 24;

PlainTextLabel* text(const QString& value, int size, bool bold, const QColor& colour)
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
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QPainterPath tick;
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
    const QString titleText = QString::fromStdString(entry.title);
    auto* face = new ItemFace(highlighted);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(12, 8, 14, 8);
    row->setSpacing(12);
    auto* markSlot = new QWidget;
    markSlot->setFixedSize(kMarkSize, kMarkSize);
    auto* markLayout = new QHBoxLayout(markSlot);
    markLayout->setContentsMargins(0, 0, 0, 0);
    if (mark == RemoteOrderMark::check) {
        markLayout->addWidget(new CheckMark);
    } else if (mark == RemoteOrderMark::busy) {
        markLayout->addWidget(new ActivityIndicator(AppColors::primary, 9));
    }
    row->addWidget(markSlot, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The title is the back office's: each of its two places takes half the row and cuts it
    // there, so a long title never widens the list.
    auto* title = text(titleText, 16, true, AppColors::panelText);
    title->setElided(true);
    title_ = title;
    subtitle_ = text(QString::number(entry.orderId), 13, false, AppColors::panelSecondaryText);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    auto* again = text(titleText, 15, false, AppColors::panelText);
    again->setElided(true);
    again->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    row->addWidget(again, 1);

    tap_ = new AppTap(face, {.onTap = std::move(onTap)});
    tap_->setObjectName(QStringLiteral("remoteOrder%1").arg(entry.orderId));
    tap_->setAccessibleName(titleText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tap_);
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
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 4, 0, 4);
    column_->setSpacing(6);
    column_->addStretch(1);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void RemoteOrdersList::setMarks(const Marks& marks)
{
    if (built_ && *built_ == marks) {
        return;
    }
    marks_ = marks;
    rebuild();
}

void RemoteOrdersList::rebuild()
{
    built_ = marks_;
    for (RemoteOrderListItem* item : items_) {
        // A tap on an entry rebuilds the list from inside the entry's own action.
        item->hide();
        item->deleteLater();
    }
    items_.clear();
    int position = 0;
    for (const OrderFromSocketModel& entry : NuskBoxes::getRemoteOrders().values()) {
        RemoteOrderMark mark = RemoteOrderMark::none;
        if (marks_.checkedOrderId == entry.orderId) {
            mark = RemoteOrderMark::check;
        } else if (marks_.busy) {
            mark = RemoteOrderMark::busy;
        }
        auto* item = new RemoteOrderListItem(
            entry, mark, position == marks_.highlighted, [this, entry, position] {
                if (onPressed_) {
                    onPressed_(entry, position);
                }
            });
        column_->insertWidget(column_->count() - 1, item);
        items_.push_back(item);
        ++position;
    }
}

} // namespace zorv
