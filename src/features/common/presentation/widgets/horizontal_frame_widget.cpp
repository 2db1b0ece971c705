/*
 * Places two child panes side by side without a layout. On each resize, and on each layout request
 * a pane sends, the width left after the margins and the gap is split by the shares. Both panes
 * get the whole content height. The size hints give only the margins and the gap as width, plus
 * the taller pane's height, so the panes' contents never widen the frame.
 */
#include "features/common/presentation/widgets/horizontal_frame_widget.h"

#include <QEvent>

#include <algorithm>

namespace zorv {

HorizontalFrameWidget::HorizontalFrameWidget(
    int leftShare, int rightShare, int gap, QWidget* parent)
    : QWidget(parent)
    , leftShare_(leftShare)
    , rightShare_(rightShare)
    , gap_(gap)
    , left_(new QWidget(this))
    , right_(new QWidget(this))
{
    setObjectName(QStringLiteral("HorizontalFrameWidget"));
    left_->setObjectName(QStringLiteral("leftPane"));
    right_->setObjectName(QStringLiteral("rightPane"));
    // The panes' contents have no say in the width: only the heights they need count.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

std::pair<int, int> HorizontalFrameWidget::paneWidths(int width) const
{
    const QMargins m = contentsMargins();
    // Clamped so that margins and a gap wider than the frame give both panes 0 rather than
    // negative widths.
    const int shared = std::max(0, width - m.left() - m.right() - gap_);
    // Rounded division: with shares 2 and 1 and 100 to share, (200 + 1) / 3 gives 67 on the left
    // and 33 on the right. The long long product keeps a wide frame times a large share from
    // overflowing.
    const int left = static_cast<int>(
        (static_cast<long long>(shared) * leftShare_ + (leftShare_ + rightShare_) / 2)
        / (leftShare_ + rightShare_));
    return {left, shared - left};
}

QSize HorizontalFrameWidget::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int height = std::max(left_->sizeHint().height(), right_->sizeHint().height());
    return {m.left() + m.right() + gap_, height + m.top() + m.bottom()};
}

QSize HorizontalFrameWidget::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int height
        = std::max(left_->minimumSizeHint().height(), right_->minimumSizeHint().height());
    return {m.left() + m.right() + gap_, height + m.top() + m.bottom()};
}

void HorizontalFrameWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanes();
}

bool HorizontalFrameWidget::event(QEvent* event)
{
    // A pane whose contents changed asks its parent, which has no layout, to lay out again.
    if (event->type() == QEvent::LayoutRequest) {
        // The frame tells its own parent first that its hint may have changed, then sets the panes
        // at once.
        updateGeometry();
        placePanes();
    }
    return QWidget::event(event);
}

void HorizontalFrameWidget::placePanes()
{
    const QRect area = contentsRect();
    // The full width is passed because paneWidths takes off the margins itself.
    const auto [left, right] = paneWidths(width());
    left_->setGeometry(area.x(), area.y(), left, area.height());
    right_->setGeometry(area.x() + left + gap_, area.y(), right, area.height());
}

} // namespace zorv
