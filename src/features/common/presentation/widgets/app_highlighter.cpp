/*
 * Draws a pulsing glow around a widget. HighlightPulse holds the timing: startPulse sets the
 * origin of a triangle wave and schedules the end of its wait on the program clock. A ClockTimer
 * then calls frame every kFrame while the pulse runs or a fade goes on, each tick moves shown_
 * toward the pulse or along the fade, and onFrame_ reports the move. AppHighlighter routes that
 * report to GlowEffect::setGlow, which draws a cached blurred box behind the child.
 * paintHighlightGlow paints the same glow for callers that draw it themselves.
 */
#include "features/common/presentation/widgets/app_highlighter.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/blurred_box_image.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorv {

// Paints the glow behind its widget, outside the widget's own bounds as a shadow does.
class GlowEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    // The reach depends on blur and spread, so the bounding rect is refreshed before the repaint;
    // otherwise the glow would be clipped to the old bounds.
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

    // Grows the rect by the glow's reach on every side, so the area redrawn includes the glow
    // outside the widget.
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        const double m = BlurredBoxImage::reachOf(blur_, spread_);
        return rect.adjusted(-m, -m, m, m);
    }

protected:
    void draw(QPainter* painter) override
    {
        // At zero opacity only the child is drawn, and no glow image is built.
        if (opacity_ > 0.0) {
            const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
            const QImage& glow = image_.of(box.size().toSize(), colour_, radius_, blur_, spread_);
            const double m = BlurredBoxImage::reachOf(blur_, spread_);
            painter->save();
            painter->setOpacity(painter->opacity() * std::clamp(opacity_, 0.0, 1.0));
            // The image is larger than the box by m on each side, so it is shifted back by m to
            // sit centred on the box.
            painter->drawImage(box.topLeft() - QPointF(m, m), glow);
            painter->restore();
        }
        drawSource(painter);
    }

private:
    QColor colour_;
    double opacity_ = 0;
    double radius_ = 1;
    double blur_ = 30;
    double spread_ = 0;
    BlurredBoxImage image_;
};

void paintHighlightGlow(QPainter& painter, const QRectF& box, double cornerRadius,
    const AppHighlighterParams& params, double opacity)
{
    if (opacity <= 0.0 || box.isEmpty()) {
        return;
    }
    // A few glows are on screen at a time: one image each for the last sizes asked.
    static QHash<QString, BlurredBoxImage> images;
    const QSize size = box.size().toSize();
    const QString key = QStringLiteral("%1x%2/%3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(params.glowColour.rgba());
    // Once there are more than 16 entries, a new key drops them all; they are rebuilt on demand.
    if (images.size() > 16 && !images.contains(key)) {
        images.clear();
    }
    const QImage& glow = images[key].of(
        size, params.glowColour, cornerRadius, params.blurRadius, params.spreadRadius);
    const double m = BlurredBoxImage::reachOf(params.blurRadius, params.spreadRadius);
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(opacity, 0.0, 1.0));
    painter.drawImage(box.topLeft() - QPointF(m, m), glow);
    painter.restore();
}

HighlightPulse::HighlightPulse(std::function<void()> onFrame, AppHighlighterParams params)
    : onFrame_(std::move(onFrame))
    , params_(std::move(params))
    , frames_([this] { frame(); })
    , self_(std::make_shared<HighlightPulse*>(this))
{
    if (params_.highlight) {
        startPulse();
    }
}

// The frame timer stops with its member; a wait still pending finds the pulse gone and
// returns.
HighlightPulse::~HighlightPulse() = default;

double HighlightPulse::pulseValue() const
{
    const auto period = params_.period.count();
    if (!running_ || period <= 0) {
        return 0.0;
    }
    // The elapsed time folds into two periods. With a period of 500, 250 ms gives 0.5 on the way
    // up, and 700 ms gives 2 − 1.4 = 0.6 on the way down.
    auto t = (Clock::current().monotonic() - origin_).count() % (2 * period);
    if (t < 0) { // another clock was installed since the pulse began
        t += 2 * period;
    }
    return t <= period ? static_cast<double>(t) / period : 2.0 - static_cast<double>(t) / period;
}

double HighlightPulse::shownCornerRadius() const
{
    if (!params_.cornerRadius) {
        return 1;
    }
    return params_.cornerRadius(pulseValue());
}

void HighlightPulse::keepTicking()
{
    // frame calls this after every tick, so ticking goes on until the pulse neither runs nor
    // fades.
    if ((running_ || fading_) && !frames_.isActive()) {
        frames_.start(kFrame);
    }
}

void HighlightPulse::frame()
{
    const auto now = Clock::current().monotonic();
    // While the pulse runs it takes precedence over any fade.
    if (running_) {
        pulseTicked(now);
    } else if (fading_) {
        fadeTicked(now);
    }
    keepTicking();
}

void HighlightPulse::pulseTicked(std::chrono::milliseconds now)
{
    // The glow follows the pulse only while it is shown and highlighted.
    if ((shownWhen_ && !shownWhen_()) || !params_.highlight) {
        return;
    }
    // A decoration animated over 1 s with an exponential ease-out and aimed anew at every
    // frame closes, in a frame of dt seconds, 1 - 2^(-10 dt) of its way to the pulse.
    fading_ = false;
    // dt is capped at 1 s. A 16 ms frame closes 1 − 2^(−0.16) ≈ 0.105 of the way; the first frame
    // after a retarget assumes one kFrame.
    const double dt = lastFrame_ ? std::min((now - *lastFrame_).count() / 1000.0, 1.0)
                                 : kFrame.count() / 1000.0;
    lastFrame_ = now;
    shown_ += (pulseValue() - shown_) * (1.0 - std::exp2(-10.0 * dt));
    onFrame_();
}

void HighlightPulse::fadeTicked(std::chrono::milliseconds now)
{
    // Halfway through, at 500 ms, OutExpo has covered 1 − 2^(−5) ≈ 0.97 of the way from fadeFrom_
    // to fadeTo_.
    const double progress = static_cast<double>((now - fadeStart_).count()) / kDecorationMs;
    if (progress >= 1.0) {
        shown_ = fadeTo_;
        fading_ = false;
    } else {
        shown_ = fadeFrom_
            + (fadeTo_ - fadeFrom_)
                * QEasingCurve(QEasingCurve::OutExpo).valueForProgress(progress);
    }
    onFrame_();
}

void HighlightPulse::retarget(double target)
{
    // Clearing lastFrame_ makes a later pulse's first step one frame long, not the whole time
    // since the last pulse.
    lastFrame_.reset();
    fading_ = true;
    fadeFrom_ = shown_;
    fadeTo_ = target;
    fadeStart_ = Clock::current().monotonic();
    keepTicking();
}

void HighlightPulse::startPulse()
{
    const auto period = params_.period;
    const double from = pulseValue();
    // Up from the current value to 1 and back down to 0, each way in the period.
    running_ = true;
    // The origin is moved back by from × period so the wave continues rising from its present
    // value: at 0.4 with a period of 500, the origin lies 200 ms before now.
    origin_ = Clock::current().monotonic()
        - std::chrono::milliseconds(std::lround(from * static_cast<double>(period.count())));
    keepTicking();
    // The wait lasts period × pulseCount × 2, so 1000 ms for one pulse of 500. Every call adds its
    // own wait, and whichever ends first stops the pulse.
    Clock::current().schedule(
        period * params_.pulseCount * 2, [self = std::weak_ptr<HighlightPulse*>(self_)] {
            if (const auto alive = self.lock()) {
                (*alive)->waitEnded();
            }
        });
}

void HighlightPulse::waitEnded()
{
    // A wait ending after the pulse has already stopped still restarts the fade to 0 but does not
    // run onEnd again.
    const bool wasRunning = running_;
    running_ = false; // a fresh controller, at 0
    retarget(0); // the glow fades out
    if (wasRunning && params_.onEnd) {
        // A copy is taken first, because onEnd may destroy this pulse and, with it, params_.
        const auto onEnd = params_.onEnd; // it may destroy this pulse
        onEnd();
    }
}

void HighlightPulse::setParams(AppHighlighterParams params)
{
    params_ = std::move(params);
    // A false highlight starts nothing and leaves a running pulse going until its wait ends.
    if (params_.highlight) {
        startPulse();
    }
}

AppHighlighter::AppHighlighter(QWidget* child, AppHighlighterParams params, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , effect_(new GlowEffect(this))
    , pulse_([this] { applyGlow(); }, std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        layout->addWidget(child_);
    }
    // Being parented to this widget, the effect is destroyed along with it.
    setGraphicsEffect(effect_);
    // While the widget is hidden, pulseTicked skips its moves, so the glow stays where it was.
    pulse_.setShownWhen([this] { return isVisible(); });
    // The first setGlow runs before any frame, so the effect starts with the params' colour, blur
    // and spread at opacity 0.
    applyGlow();
}

AppHighlighter::~AppHighlighter() = default;

void AppHighlighter::applyGlow()
{
    const AppHighlighterParams& p = pulse_.params();
    effect_->setGlow(p.glowColour, pulse_.shownOpacity(), pulse_.shownCornerRadius(), p.blurRadius,
        p.spreadRadius);
}

} // namespace zorv
