/*
 * Builds the PIN pad screen and ties it to a PinBloc. Taps on the on-screen keypad and typed digit
 * or Backspace keys become bloc events. Each emitted state is rendered into the four masked marks
 * and one of three stacked views (typing, busy or empty), and then reacted to. Success sends
 * PinGoToEvent; failure shakes the row, clears the digits and, past the allowed wrong PINs, asks
 * the access screen to lock out. start replaces the bloc for a new level, and the listener ignores
 * states from any bloc but the current one.
 */
#include "features/access_level/presentation/widgets/pin_code_level.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/widget_dialogs.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/keypad/display_focus.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/access.h"
#include "utils/shortcuts/shortcuts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zorv {

namespace {

// Resting side margin of the typing row in pixels, and also the farthest the shake moves it.
constexpr double kShakeInset = 24;
// Half of the shake's duration; the whole animation lasts twice this.
constexpr int kShakeHalfMs = 100;

} // namespace

LockDot::LockDot(const QString& pinCode, int position, QWidget* parent)
    : QWidget(parent)
    , position_(position)
{
    setPinCode(pinCode);
}

void LockDot::setPinCode(const QString& pinCode)
{
    // A dot shows * when the PIN has a digit at its position and - otherwise: with the PIN "12",
    // dots 0 and 1 show * and dots 2 and 3 show -.
    const QString mark = position_ < pinCode.size() ? QStringLiteral("*") : QStringLiteral("-");
    // Repaints only when the mark actually changes.
    if (mark != mark_) {
        mark_ = mark;
        update();
    }
}

QSize LockDot::sizeHint() const
{
    return {hPx(40), vPx(48)};
}

void LockDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A typed mark is drawn larger and in black, an empty one smaller and in grey.
    painter.setFont(appFont(mark_ == QStringLiteral("*") ? 40 : 32, 700));
    painter.setPen(mark_ == QStringLiteral("*") ? AppColors::black : AppColors::grey);
    painter.drawText(rect(), Qt::AlignCenter, mark_);
}

PinDisplay::PinDisplay(const QString& pinCode, QWidget* parent)
    : LabelledPanel(texts::kEnterAccessCode, vPx(4), parent)
{
    setObjectName(QStringLiteral("PinDisplay"));
    auto* marks = new QHBoxLayout;
    marks->setSpacing(hPx(8));
    marks->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        // Each dot keeps its own index and compares it with the PIN's length.
        dots_[i] = new LockDot(pinCode, i);
        marks->addWidget(dots_[i]);
    }
    marks->addStretch(1);
    body()->addLayout(marks);
    // The marks tell how many digits are typed, and so does the layer: never which.
    setAccessibleField(this,
        {.caption = caption(),
            .secretCount
            = [this] { return static_cast<int>(this->marks().count(QLatin1Char('*'))); },
            .secretLength = 4});
}

void PinDisplay::setPinCode(const QString& pinCode)
{
    for (auto* dot : dots_) {
        dot->setPinCode(pinCode);
    }
    // Tells the accessibility layer after every update that the count may have changed.
    notifyAccessibleFieldChanged(this);
}

QString PinDisplay::marks() const
{
    QString shown;
    for (auto* dot : dots_) {
        shown += dot->mark();
    }
    return shown;
}

const std::vector<KeypadKey>& PinCodeLevel::keys()
{
    // Built once on first use and shared by every pad; the card key is passed in with the digits.
    static const std::vector<KeypadKey> keys = telephoneKeys(kCardKey);
    return keys;
}

PinCodeLevel::PinCodeLevel(AccessLevelEnum level, PinBloc::StatusCallback onStatus,
    std::shared_ptr<WrongPinCount> wrongPins, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PinCodeLevel"));
    setFocusPolicy(Qt::StrongFocus);

    typing_ = new QWidget;
    shakeRow_ = new QHBoxLayout(typing_);
    shakeRow_->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(16));
    display_ = new PinDisplay({});
    keyboard_ = new AccessKeyboard(
        keys(), [this](const KeypadKey& key) { bloc_->add(PinPressNumEvent {key}); });
    column->addWidget(display_);
    column->addWidget(keyboard_);
    shakeRow_->addWidget(content);
    // The display, named by its caption, holds the focus the pad is given.
    keepFocusOnDisplay(this, display_);
    // Applies the resting margins before any shake.
    setShakeOffset(0);

    busy_ = new QWidget;
    auto* busyLayout = new QVBoxLayout(busy_);
    busyLayout->addWidget(new ActivityIndicator(AppColors::primary, 16), 0, Qt::AlignCenter);
    empty_ = new QWidget;

    // The stacked layout holds the three views that render switches between.
    views_ = new QStackedLayout(this);
    views_->addWidget(typing_);
    views_->addWidget(busy_);
    views_->addWidget(empty_);

    shake_ = new QVariantAnimation(this);
    shake_->setDuration(2 * kShakeHalfMs);
    // Out to the full offset along the elastic-in curve in the first half, straight back in
    // the second.
    QEasingCurve curve(QEasingCurve::Linear);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    shake_->setEasingCurve(curve);
    connect(shake_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        // In the first half, t runs from 0 to 0.5 and is doubled into the elastic-in curve's
        // progress: at t = 0.25 the curve is sampled at 0.5.
        const double out
            = QEasingCurve(QEasingCurve::InElastic).valueForProgress(std::min(t * 2, 1.0));
        // In the second half the offset falls linearly from full to nothing: at t = 0.75 back is
        // 0.5, so the offset is 12 pixels.
        const double back = t <= 0.5 ? 1.0 : 1.0 - (t - 0.5) * 2;
        setShakeOffset(kShakeInset * (t <= 0.5 ? out : back));
    });
    // The row always ends back at rest, whatever value the animation last delivered.
    connect(shake_, &QVariantAnimation::finished, this, [this] { setShakeOffset(0); });

    ShortcutMap map;
    map.bindMainRowDigits().bindKeypadDigits();
    map.bind(Qt::Key_Backspace, BackSpaceIntent {});
    map.bind(Qt::Key_Tab, IntentTab {});
    map.bindDecimalPoint(IntentDot {});
    map.bind(KeyCombination(Qt::Key_Enter, Qt::KeypadModifier), IntentEnter {});
    IntentActions actions;
    actions.on<IntentNumber>(
        [this](const IntentNumber& n) { bloc_->add(PinPressNumEvent {digitKey(n.number)}); });
    actions.on<BackSpaceIntent>([this](const BackSpaceIntent&) { bloc_->add(PinDeleteEvent {}); });
    actions.on<IntentTab>([](const IntentTab&) {});
    actions.on<IntentDot>([](const IntentDot&) {});
    actions.on<IntentEnter>([](const IntentEnter&) {});
    // Tab, the decimal point and keypad Enter are bound to empty actions, so those keys do nothing
    // on the pad.
    ShortcutScope::install(this, std::move(map), std::move(actions), false);

    start(level, std::move(onStatus), std::move(wrongPins));
}

PinCodeLevel::~PinCodeLevel()
{
    // The animation is stopped first so it sets no more margins, then the bloc is closed.
    shake_->stop();
    bloc_->close();
}

void PinCodeLevel::start(AccessLevelEnum level, PinBloc::StatusCallback onStatus,
    std::shared_ptr<WrongPinCount> wrongPins)
{
    // A previous controller is closed before the new one replaces it.
    if (bloc_) {
        bloc_->close();
    }
    shake_->stop();
    setShakeOffset(0);
    // The dialogs reach the pad through a QPointer, which reads null once the pad is destroyed.
    QPointer<QWidget> self(this);
    bloc_ = std::make_shared<PinBloc>(level, std::move(onStatus), std::move(wrongPins),
        std::make_shared<WidgetDialogs>([self] { return self.data(); }));
    bloc_->listen(this, [this, bloc = bloc_.get()](const PinState& state) {
        // The raw pointer captured in start is compared with the current bloc, so states from a
        // replaced controller draw nothing.
        if (bloc != bloc_.get()) {
            return; // a pad's earlier controller, closed since
        }
        render(state);
        react(state);
    });
    // Draws the new controller's current state, so the pad starts in its typing view.
    render(bloc_->state());
}

void PinCodeLevel::finish()
{
    // The change may come from inside one of the controller's own handlers: it closes once
    // control is back in the event loop.
    QMetaObject::invokeMethod(
        this, [bloc = bloc_] { bloc->close(); }, Qt::QueuedConnection);
}

bool PinCodeLevel::showsKeys() const
{
    return views_->currentWidget() == typing_;
}

void PinCodeLevel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is taken on each show, so typed digits reach the pad's shortcuts at once.
    setFocus(Qt::OtherFocusReason);
}

void PinCodeLevel::render(const PinState& state)
{
    // The marks are updated for every state, including the empty PIN set by a clear.
    display_->setPinCode(state.pinCode);
    switch (state.status) {
    case SubmissionStatus::initial:
        views_->setCurrentWidget(typing_);
        break;
    case SubmissionStatus::inProgress:
        views_->setCurrentWidget(busy_);
        break;
    case SubmissionStatus::success:
    // A finished comparison shows neither keys nor spinner until a clear returns the status to
    // initial.
    case SubmissionStatus::failure:
        views_->setCurrentWidget(empty_);
        break;
    }
}

void PinCodeLevel::react(const PinState& state)
{
    if (state.status == SubmissionStatus::success) {
        bloc_->add(PinGoToEvent {});
    } else if (state.status == SubmissionStatus::failure) {
        // The bloc has already raised the count. With kWrongPinsAllowed at 3, a count of 4 gives 4
        // > 3 and brings the lock-out.
        if (bloc_->failCount() > kWrongPinsAllowed) {
            // The access screen drops this pad once control is back in the event loop.
            bloc_->statusCallback()(AccessStateStatus::blocked);
        }
        // The shake and the clear still happen after the lock-out is asked for.
        shake();
        // Clearing sets the status back to initial, which reopens the typing view for the next
        // attempt.
        bloc_->add(PinCButtonPressedEvent {});
    }
}

void PinCodeLevel::shake()
{
    shake_->stop();
    // Resetting to zero makes a failure during a running shake begin a fresh one.
    setShakeOffset(0);
    shake_->start();
}

void PinCodeLevel::setShakeOffset(double offset)
{
    shakeOffset_ = offset;
    // At rest both margins are 24. At full offset the left grows to 48 and the right shrinks to 0,
    // pushing the content right.
    const int left = static_cast<int>(std::lround(kShakeInset + offset));
    const int right = static_cast<int>(std::lround(kShakeInset - offset));
    shakeRow_->setContentsMargins(left, 0, right, 0);
}

} // namespace zorv
