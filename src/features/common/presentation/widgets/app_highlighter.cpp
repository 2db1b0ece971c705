#include "features/common/presentation/widgets/app_highlighter.h"

#include <QGraphicsEffect>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QEasingCurve>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorv {

namespace {

// Three box blurs approximate a Gaussian of the given sigma on the alpha channel.
void blurAlpha(QImage& image, double sigma)
{
    const int radius = std::max(1, static_cast<int>(std::lround(sigma)));
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> uchar& {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return image.scanLine(y)[x];
            };
            for (int i = 0; i < inner; ++i) {
                line[static_cast<std::size_t>(i)] = at(i);
            }
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += line[static_cast<std::size_t>(std::clamp(i, 0, inner - 1))];
            }
            for (int i = 0; i < inner; ++i) {
                at(i) = static_cast<uchar>(sum / (2 * radius + 1));
                sum += line[static_cast<std::size_t>(std::min(i + radius + 1, inner - 1))];
                sum -= line[static_cast<std::size_t>(std::max(i - radius, 0))];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
}

} // namespace

// Paints a blurred rounded box of the glow colour behind its widget, outside
// the widget's own bounds as a shadow does.
class GlowEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setGlow(QColor colour, double opacity, double radius, double blur, double spread)
    {
        colour_ = colour;
        opacity_ = opacity;
        radius_ = radius;
        blur_ = blur;
        spread_ = spread;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        const double m = reach();
        return rect.adjusted(-m, -m, m, m);
    }

protected:
    void draw(QPainter* painter) override
    {
        if (opacity_ > 0.0) {
            const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
            const QImage& glow = glowImage(box.size().toSize());
            const double m = reach();
            painter->save();
            painter->setOpacity(painter->opacity() * std::clamp(opacity_, 0.0, 1.0));
            painter->drawImage(box.topLeft() - QPointF(m, m), glow);
            painter->restore();
        }
        drawSource(painter);
    }

private:
    // A shadow's blur radius covers about twice its sigma on each side.
    double sigma() const { return blur_ * 0.57735 + 0.5; }
    double reach() const { return std::ceil(spread_ + 2 * sigma()); }

    const QImage& glowImage(QSize size)
    {
        if (cached_.isNull() || cachedSize_ != size || cachedKey_ != key()) {
            const double m = reach();
            QImage alpha(size.width() + 2 * static_cast<int>(m),
                         size.height() + 2 * static_cast<int>(m), QImage::Format_Alpha8);
            alpha.fill(0);
            {
                QPainter p(&alpha);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                const QRectF shape = QRectF(m, m, size.width(), size.height())
                                         .adjusted(-spread_, -spread_, spread_, spread_);
                p.drawRoundedRect(shape, radius_ + spread_, radius_ + spread_);
            }
            if (blur_ > 0) {
                blurAlpha(alpha, sigma());
            }
            cached_ = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
            cached_.fill(colour_);
            QPainter p(&cached_);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, alpha);
            cachedSize_ = size;
            cachedKey_ = key();
        }
        return cached_;
    }

    QString key() const
    {
        return QStringLiteral("%1/%2/%3/%4").arg(colour_.rgba()).arg(radius_).arg(blur_).arg(spread_);
    }

    QColor colour_;
    double opacity_ = 0;
    double radius_ = 1;
    double blur_ = 30;
    double spread_ = 0;
    QImage cached_;
    QSize cachedSize_;
    QString cachedKey_;
};

AppHighlighter::AppHighlighter(QWidget* child, AppHighlighterParams params, QWidget* parent)
    : QWidget(parent),
      child_(child),
      params_(std::move(params)),
      effect_(new GlowEffect(this)),
      frames_([this] { frame(); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        layout->addWidget(child_);
    }
    setGraphicsEffect(effect_);
    applyGlow();
    if (params_.highlight) {
        startPulse();
    }
}

// The frame timer stops with its member; a wait still pending finds the
// component gone and returns.
AppHighlighter::~AppHighlighter() = default;

bool AppHighlighter::isPulsing() const { return running_; }

double AppHighlighter::pulseValue() const
{
    const auto period = params_.period.count();
    if (!running_ || period <= 0) {
        return 0.0;
    }
    auto t = (Clock::current().monotonic() - origin_).count() % (2 * period);
    if (t < 0) { // another clock was installed since the pulse began
        t += 2 * period;
    }
    return t <= period ? static_cast<double>(t) / period
                       : 2.0 - static_cast<double>(t) / period;
}

double AppHighlighter::shownCornerRadius() const
{
    if (!params_.cornerRadius) {
        return 1;
    }
    return params_.cornerRadius(pulseValue());
}

void AppHighlighter::keepTicking()
{
    if ((running_ || fading_) && !frames_.isActive()) {
        frames_.start(kFrame);
    }
}

void AppHighlighter::frame()
{
    const auto now = Clock::current().monotonic();
    if (running_) {
        pulseTicked(now);
    } else if (fading_) {
        fadeTicked(now);
    }
    keepTicking();
}

void AppHighlighter::pulseTicked(std::chrono::milliseconds now)
{
    // The glow follows the pulse only while the component is shown and highlighted.
    if (!isVisible() || !params_.highlight) {
        return;
    }
    // A decoration animated over 1 s with an exponential ease-out and aimed
    // anew at every frame closes, in a frame of dt seconds, 1 - 2^(-10 dt) of
    // its way to the pulse.
    fading_ = false;
    const double dt = lastFrame_ ? std::min((now - *lastFrame_).count() / 1000.0, 1.0)
                                 : kFrame.count() / 1000.0;
    lastFrame_ = now;
    shown_ += (pulseValue() - shown_) * (1.0 - std::exp2(-10.0 * dt));
    applyGlow();
}

void AppHighlighter::fadeTicked(std::chrono::milliseconds now)
{
    const double progress = static_cast<double>((now - fadeStart_).count()) / kDecorationMs;
    if (progress >= 1.0) {
        shown_ = fadeTo_;
        fading_ = false;
    } else {
        shown_ = fadeFrom_ + (fadeTo_ - fadeFrom_)
                                 * QEasingCurve(QEasingCurve::OutExpo).valueForProgress(progress);
    }
    applyGlow();
}

void AppHighlighter::applyGlow()
{
    effect_->setGlow(params_.glowColour, shown_, shownCornerRadius(), params_.blurRadius,
                     params_.spreadRadius);
}

void AppHighlighter::retarget(double target)
{
    lastFrame_.reset();
    fading_ = true;
    fadeFrom_ = shown_;
    fadeTo_ = target;
    fadeStart_ = Clock::current().monotonic();
    keepTicking();
}

void AppHighlighter::startPulse()
{
    const auto period = params_.period;
    const double from = pulseValue();
    // Up from the current value to 1 and back down to 0, each way in the period.
    running_ = true;
    origin_ = Clock::current().monotonic()
              - std::chrono::milliseconds(std::lround(from * static_cast<double>(period.count())));
    keepTicking();
    Clock::current().schedule(period * params_.pulseCount * 2,
                              [self = QPointer<AppHighlighter>(this)] {
                                  if (self) {
                                      self->waitEnded();
                                  }
                              });
}

void AppHighlighter::waitEnded()
{
    const bool wasRunning = running_;
    running_ = false; // a fresh controller, at 0
    retarget(0);      // the glow fades out
    if (wasRunning && params_.onEnd) {
        const auto onEnd = params_.onEnd; // it may destroy this component
        onEnd();
    }
}

void AppHighlighter::setParams(AppHighlighterParams params)
{
    params_ = std::move(params);
    if (params_.highlight) {
        startPulse();
    }
}

} // namespace zorv
