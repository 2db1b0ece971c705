#pragma once

#include "app/theme/app_colors.h"
#include "utils/time/clock_timer.h"

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace zorv {

class GlowEffect;

struct AppHighlighterParams {
    bool highlight = false;
    int pulseCount = 1;
    std::chrono::milliseconds period {500};
    QColor glowColour = AppColors::highlightGlow;
    std::function<void()> onEnd = {};
    // The corner radius for the pulse's current value (none when idle); without
    // a rule the radius is 1.
    std::function<double(std::optional<double>)> cornerRadius = {};
    double blurRadius = 30;
    double spreadRadius = 0;
};

// The time of a highlighter's glow, apart from what it is drawn on: the glow's opacity runs
// up and down between 0 and 1, each way taking the period, for pulse count full pulses; then
// the pulse stops, the end action runs and the glow fades out. The shown glow follows the
// pulse through a 1 s exponential ease-out, so it moves smoothly; onFrame runs after each
// move of it.
//
// setParams plays the part of the parent building the component again: while the flag is
// set, every call starts a further pulse with a further wait, and each wait stops whatever
// pulse runs when it ends. Destroying the pulse ends everything; no end action runs
// afterwards.
//
// All of its time is the program clock's (Clock::current()): the pulse, the waits and the
// frames that move the glow, so a test that installs a ManualClock drives it by advancing it.
class HighlightPulse {
public:
    static constexpr int kDecorationMs = 1000;
    // How often the glow is moved while something animates.
    static constexpr std::chrono::milliseconds kFrame {16};

    explicit HighlightPulse(std::function<void()> onFrame, AppHighlighterParams params = {});
    ~HighlightPulse();
    HighlightPulse(const HighlightPulse&) = delete;
    HighlightPulse& operator=(const HighlightPulse&) = delete;

    void setParams(AppHighlighterParams params);
    const AppHighlighterParams& params() const { return params_; }
    // The glow follows the pulse only while this holds (its thing is on screen); by default
    // it always does.
    void setShownWhen(std::function<bool()> shown) { shownWhen_ = std::move(shown); }

    bool isPulsing() const { return running_; }
    // The pulse's current value (0 when idle), and the glow's opacity on screen.
    double pulseValue() const;
    double shownOpacity() const { return shown_; }
    double shownCornerRadius() const;

private:
    void startPulse();
    void waitEnded();
    void frame();
    void pulseTicked(std::chrono::milliseconds now);
    void fadeTicked(std::chrono::milliseconds now);
    void retarget(double target);
    void keepTicking();

    std::function<void()> onFrame_;
    AppHighlighterParams params_;
    std::function<bool()> shownWhen_;
    ClockTimer frames_;
    // Waits still pending find the pulse gone through this.
    std::shared_ptr<HighlightPulse*> self_;

    // The pulse: while running, its value is a triangle wave of the clock's time since
    // origin_, up in one period and down in the next. Not running, it stands at 0, as a fresh
    // controller does.
    bool running_ = false;
    std::chrono::milliseconds origin_ {0};

    // The glow on screen follows the pulse; lastFrame_ is the clock's time at the last move
    // (none before the first one).
    double shown_ = 0;
    std::optional<std::chrono::milliseconds> lastFrame_;

    // Between pulses the glow eases from fadeFrom_ to fadeTo_ over kDecorationMs.
    bool fading_ = false;
    double fadeFrom_ = 0;
    double fadeTo_ = 0;
    std::chrono::milliseconds fadeStart_ {0};
};

// Paints a highlighter's glow for a box: a blurred rounded box of the glow colour, grown by
// the spread, at the opacity, as a shadow is drawn behind its box (so it reaches outside it).
void paintHighlightGlow(QPainter& painter, const QRectF& box, double cornerRadius,
    const AppHighlighterParams& params, double opacity);

// Draws the child with the glow of a HighlightPulse around it; see there for its time.
class AppHighlighter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIdleDurationMs = 800;
    static constexpr int kDecorationMs = HighlightPulse::kDecorationMs;
    static constexpr std::chrono::milliseconds kFrame = HighlightPulse::kFrame;

    explicit AppHighlighter(
        QWidget* child, AppHighlighterParams params = {}, QWidget* parent = nullptr);
    ~AppHighlighter() override;

    void setParams(AppHighlighterParams params) { pulse_.setParams(std::move(params)); }
    const AppHighlighterParams& params() const { return pulse_.params(); }

    bool isPulsing() const { return pulse_.isPulsing(); }
    double pulseValue() const { return pulse_.pulseValue(); }
    double shownOpacity() const { return pulse_.shownOpacity(); }
    double shownCornerRadius() const { return pulse_.shownCornerRadius(); }

private:
    void applyGlow();

    QWidget* child_;
    GlowEffect* effect_;
    HighlightPulse pulse_;
};

} // namespace zorv
