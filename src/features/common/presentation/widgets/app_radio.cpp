/*
 * Draws an animated radio ring and builds the tile around it. AppRadio keeps a progress t_ between
 * 0 and 1 that a QVariantAnimation moves, and both the ring's colour and width are derived from it
 * at paint time. AppRadioTileBase lays a label and a 16-wide radio in an AppContainer, wraps it in
 * an AppTap when tappable, and its present() sets label, selection and box tint; the template
 * subclass calls present() from its rules and answers taps through tapped().
 */
#include "features/common/presentation/widgets/app_radio.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace zorv {

namespace {

const QColor& kBlue = AppColors::primary;
const QColor& kGrey = AppColors::outline;

// Linear blend of each channel, alpha included: t = 0 gives a, t = 1 gives b, t = 0.5 the
// midpoint.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t,
        a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace

// t_ starts at the end state, so a radio built selected is drawn selected at once without
// animating.
AppRadio::AppRadio(bool selected, double size, QWidget* parent)
    : QWidget(parent)
    , selected_(selected)
    , size_(size)
    , t_(selected ? 1 : 0)
    , animation_(new QVariantAnimation(this))
{
    // Rounded up so a fractional size such as 16.5 still fits inside a 17 × 17 widget.
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
    // Clicks pass through the ring to whatever lies beneath, such as the tile's tap area.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setDuration(kDurationMs);
    // Each animation step stores the new progress and repaints; the look is computed from t_
    // alone.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toDouble();
        update();
    });
}

void AppRadio::setSelected(bool selected, bool animate)
{
    // An unchanged state returns early, so a running animation is neither restarted nor cut short.
    if (selected_ == selected)
        return;
    selected_ = selected;
    animation_->stop();
    if (!animate) {
        t_ = selected ? 1 : 0;
        update();
        return;
    }
    // Starting from the current t_ rather than 0 or 1 lets a reversal mid-animation continue
    // smoothly from where the ring is.
    animation_->setStartValue(t_);
    animation_->setEndValue(selected ? 1.0 : 0.0);
    animation_->start();
}

QColor AppRadio::borderColour() const
{
    return mix(kGrey, kBlue, t_);
}

double AppRadio::borderWidth() const
{
    // Width grows from 1 to size / 4: for size 16, t 0 gives 1, t 0.5 gives 2.5, t 1 gives 4.
    return 1 + (size_ / 4 - 1) * t_;
}

void AppRadio::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = borderWidth();
    painter.setPen(QPen(borderColour(), w));
    painter.setBrush(Qt::NoBrush);
    // The border lies inside the circle's box.
    painter.drawEllipse(QRectF(w / 2, w / 2, size_ - w, size_ - w));
}

AppRadioTileBase::AppRadioTileBase(AppRadioTileLook look, bool tappable, QWidget* parent)
    : QWidget(parent)
    , look_(std::move(look))
{
    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new AppBlackText(QString());
    radio_ = new AppRadio(false, 16);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    row->addWidget(radio_, 0, Qt::AlignVCenter);
    // Without a look colour the box starts white; present() then tints it by selection.
    box_ = new AppContainer(rowBox,
        {.colour = look_.colour.value_or(AppColors::white),
            .margin = look_.margin.value_or(QMargins()),
            .padding = QMargins(20, 14, 20, 14),
            .radius = 5,
            .border = look_.border});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Only a tappable tile gets an AppTap; its tap calls the virtual tapped(), so the subclass
    // decides what a tap does.
    if (tappable) {
        tap_ = new AppTap(box_, {.onTap = [this] { tapped(); }});
        outer->addWidget(tap_);
    } else {
        outer->addWidget(box_);
    }
}

QString AppRadioTileBase::label() const
{
    return label_->text();
}

void AppRadioTileBase::present(const QString& label, bool selected)
{
    label_->setText(label);
    // The first present() snaps the radio to its state; only later ones animate.
    radio_->setSelected(selected, presented_);
    presented_ = true;
    // A look colour overrides the selection tint; without one the box is selectedOption when
    // selected, white otherwise.
    box_->setColour(look_.colour.value_or(selected ? AppColors::selectedOption : AppColors::white));
}

} // namespace zorv
