#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace zorv {

class GlowEffect;

struct AppHighlighterParams {
    bool highlight = false;
    int pulseCount = 1;
    std::chrono::milliseconds period{500};
    QColor glowColour = QColor(0xFFCFCFCFu);
    std::function<void()> onEnd = {};
    // The corner radius for the pulse's current value (none when idle); without
    // a rule the radius is 1.
    std::function<double(std::optional<double>)> cornerRadius = {};
    double blurRadius = 30;
    double spreadRadius = 0;
};

// Draws the child with a glow that pulses while highlighted: the glow's
// opacity runs up and down between 0 and 1, each way taking the period, for
// pulse count full pulses; then the pulse stops, the end action runs and the
// glow fades out. The shown glow follows the pulse through a 1 s exponential
// ease-out, so it moves smoothly.
//
// setParams plays the part of the parent building the component again: while
// the flag is set, every call starts a further pulse with a further wait, and
// each wait stops whatever pulse runs when it ends. Destroying the component
// ends everything; no end action runs afterwards.
class AppHighlighter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIdleDurationMs = 800;
    static constexpr int kDecorationMs = 1000;

    explicit AppHighlighter(QWidget* child, AppHighlighterParams params = {},
                            QWidget* parent = nullptr);
    ~AppHighlighter() override;

    void setParams(AppHighlighterParams params);
    const AppHighlighterParams& params() const { return params_; }

    bool isPulsing() const;
    // The pulse's current value (0 when idle), and the glow's opacity on screen.
    double pulseValue() const;
    double shownOpacity() const { return shown_; }
    double shownCornerRadius() const;

private:
    void startPulse();
    void waitEnded();
    void makeController();
    void pulseTicked();
    void retarget(double target);
    void applyGlow();

    QWidget* child_;
    AppHighlighterParams params_;
    QPointer<QVariantAnimation> controller_;
    QVariantAnimation* decoration_;
    GlowEffect* effect_;
    QElapsedTimer followClock_;
    double shown_ = 0;
};

} // namespace zorv
