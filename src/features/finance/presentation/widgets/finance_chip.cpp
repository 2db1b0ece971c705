/*
 * Paints a rounded filter chip whose look is a blend between a plain style and a chosen style,
 * driven by one progress value from 0 to 1. setChosen feeds a QVariantAnimation, and each tick of
 * it stores the value in progress_ and repaints. background, labelColour and paintEvent all read
 * progress_, so the fill, border, dot and label colour change together. sizeHint and paintEvent
 * share the padding, dot and gap constants and the same font, so the measured width fits the drawn
 * label.
 */
#include "features/finance/presentation/widgets/finance_chip.h"

#include "app/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zorv {

namespace {

constexpr int kDot = 8;
constexpr int kPadH = 16;
constexpr int kPadV = 10;
constexpr int kGap = 8;

QColor blend(QColor from, QColor to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
        from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t,
        from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

const QColor& kPlainBackground = AppColors::mutedFill;
const QColor& kChosenBackground = AppColors::white;
const QColor& kPlainLabel = AppColors::grey;
const QColor& kChosenLabel = AppColors::black;
const QColor& kDotColour = AppColors::primary;

// sizeHint measures with this font and paintEvent draws with it; changing the size or weight in
// only one place would clip or over-pad the label.
QFont chipFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(15);
    f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace

FinanceChip::FinanceChip(const QString& label, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , change_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("financeChipFace"));
    change_->setDuration(kChangeMs);
    change_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
}

void FinanceChip::setLabel(const QString& label)
{
    label_ = label;
    updateGeometry();
    update();
}

void FinanceChip::setChosen(bool chosen)
{
    // The first call goes through even when chosen equals the default false, so the starting look
    // is fixed without any animation.
    if (set_ && chosen == chosen_) {
        return;
    }
    chosen_ = chosen;
    const double target = chosen ? 1.0 : 0.0;
    // Stopping first lets a reversal mid-change start from where the look is now: at 0.4 on the
    // way to chosen, choosing plain runs from 0.4 back to 0.
    change_->stop();
    if (!set_) {
        set_ = true;
        progress_ = target;
        update();
        return;
    }
    change_->setStartValue(progress_);
    change_->setEndValue(target);
    change_->start();
}

QColor FinanceChip::background() const
{
    return blend(kPlainBackground, kChosenBackground, progress_);
}

QColor FinanceChip::labelColour() const
{
    return blend(kPlainLabel, kChosenLabel, progress_);
}

QSize FinanceChip::sizeHint() const
{
    // Width is 2×16 padding + 8 dot + 8 gap + label advance, that is 48 plus the text; height is
    // 20 plus the font height.
    const QFontMetrics metrics(chipFont(font()));
    return {
        kPadH * 2 + kDot + kGap + metrics.horizontalAdvance(label_), kPadV * 2 + metrics.height()};
}

void FinanceChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    // The half-pixel inset keeps the 1-pixel antialiased border stroke inside the widget's
    // rectangle.
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(face, background());
    // At progress 0 the border has the fill's colour and does not show; at 1 it is the panel
    // border colour.
    painter.setPen(QPen(blend(kPlainBackground, AppColors::panelBorder, progress_), 1));
    painter.drawPath(face);

    // The dot grows in as the chip is chosen; the label keeps its place.
    const QPointF dotCentre(kPadH + kDot / 2.0, height() / 2.0);
    QColor dot = kDotColour;
    // Alpha and radius both scale with progress, so at 0 the dot has zero size and is fully
    // transparent.
    dot.setAlphaF(progress_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(dotCentre, kDot / 2.0 * progress_, kDot / 2.0 * progress_);

    painter.setFont(chipFont(font()));
    painter.setPen(labelColour());
    // The text rectangle starts after padding, dot and gap whatever the progress, so the label
    // does not shift as the dot grows.
    painter.drawText(QRect(kPadH + kDot + kGap, 0, width() - kPadH * 2 - kDot - kGap, height()),
        Qt::AlignVCenter | Qt::AlignLeft, label_);
}

} // namespace zorv
