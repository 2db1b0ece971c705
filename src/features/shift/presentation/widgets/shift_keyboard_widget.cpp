/*
 * Builds the close-shift keypad on the shared Keypad: twelve keys, each a raised white box whose
 * face is the key's cap, or a back arrow for erase. On-screen presses arrive through pressed();
 * hardware digits, Backspace and Delete arrive through keyPressEvent. On both paths digits and
 * erase pass accept(), a guard timed on a monotonic clock, before the callbacks run.
 * stateChanged() marks a redraw as pending, and the next paint clears the last accepted time, so
 * the guard restarts.
 */
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "utils/time/clock.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

namespace {

// A raised white key holding its face.
class RaisedKey : public QWidget {
public:
    explicit RaisedKey(QWidget* face)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(face, 0, Qt::AlignCenter);
        // Every key is the same fixed height, whatever the space the keypad gets.
        setFixedHeight(vPx(60));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        shadow->setColor(AppColors::softShadow);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white);
        // Inset one pixel on each side, so the antialiased edge stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

const std::vector<KeypadKey>& keys()
{
    static const std::vector<KeypadKey> keys {digitKey(7), digitKey(8), digitKey(9), digitKey(4),
        digitKey(5), digitKey(6), digitKey(1), digitKey(2), digitKey(3), digitKey(0), kClearKey,
        kEraseKey};
    return keys;
}

KeypadLook look()
{
    return {.face = [](const KeypadKey& key) -> QWidget* {
                if (key.kind == KeypadKey::Kind::erase) {
                    return new BackArrowIcon(AppColors::black, 28);
                }
                return new AppBlackText(
                    key.cap(), {.alignment = Qt::AlignCenter, .weight = 700, .size = 26});
            },
        .box = [](QWidget* face) -> QWidget* { return new RaisedKey(face); },
        .horizontalGap = hPx(10),
        .verticalGap = vPx(10),
        .objectName =
            [](const KeypadKey& key) {
                // Gives names such as "shiftKey_7" for a digit, and "shiftKey_erase" for the erase
                // key.
                return QStringLiteral("shiftKey_")
                    + (key.kind == KeypadKey::Kind::erase ? QStringLiteral("erase") : key.cap());
            }};
}

} // namespace

ShiftKeyboardWidget::ShiftKeyboardWidget(Callbacks callbacks, QWidget* parent)
    : Keypad(
        keys(), look(), [this](const KeypadKey& key) { pressed(key); }, parent)
    , callbacks_(std::move(callbacks))
{
    setObjectName(QStringLiteral("ShiftKeyboardWidget"));
    setFocusPolicy(Qt::StrongFocus);
    // A long press on erase clears through the guard, unlike the clear key, which clears at once.
    key(kEraseKey)->setOnLongPress([this] { clearThroughGuard(); });
}

void ShiftKeyboardWidget::pressed(const KeypadKey& key)
{
    switch (key.kind) {
    case KeypadKey::Kind::digit:
        digit(key.cap());
        break;
    case KeypadKey::Kind::erase:
        erase();
        break;
    case KeypadKey::Kind::clear:
        // The clear key skips accept(), so it neither waits for the guard nor resets it.
        callbacks_.onClear();
        break;
    case KeypadKey::Kind::card:
        break;
    }
}

bool ShiftKeyboardWidget::accept()
{
    const auto now = Clock::current().monotonic();
    // Example: with the last accepted press at 1000 ms, a press at 1250 is dropped (250 < 300); a
    // press at 1300 passes (300 is not < 300). A dropped press leaves lastAccepted_ unchanged, so
    // the window does not move.
    if (lastAccepted_ && now - *lastAccepted_ < kGuardMs) {
        return false;
    }
    lastAccepted_ = now;
    return true;
}

void ShiftKeyboardWidget::digit(const QString& digit)
{
    if (accept()) {
        callbacks_.onDigit(digit);
    }
}

void ShiftKeyboardWidget::erase()
{
    if (accept()) {
        callbacks_.onErase();
    }
}

void ShiftKeyboardWidget::clearThroughGuard()
{
    if (accept()) {
        callbacks_.onClear();
    }
}

void ShiftKeyboardWidget::keyPressEvent(QKeyEvent* event)
{
    // A scanner's code never comes this far: its keys are told from a hand's before any
    // widget sees them, and a held key's repeats are dropped there too.
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt reports numeric-pad digits with these same key codes, so Key_7 from either row
        // becomes "7".
        digit(QString::number(key - Qt::Key_0));
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        erase();
    } else {
        // Every other key goes to the base Keypad.
        Keypad::keyPressEvent(event);
    }
}

void ShiftKeyboardWidget::stateChanged()
{
    redrawPending_ = true;
    update();
}

void ShiftKeyboardWidget::paintEvent(QPaintEvent* event)
{
    Keypad::paintEvent(event);
    // The reset waits for the paint, so the guard restarts only once the new state is on screen.
    if (redrawPending_) {
        redrawPending_ = false;
        lastAccepted_.reset();
    }
}

void ShiftKeyboardWidget::showEvent(QShowEvent* event)
{
    Keypad::showEvent(event);
    // Takes the focus on the first show only; later shows leave the focus where it is.
    if (!focusAsked_) {
        focusAsked_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zorv
