#include "features/shift/presentation/widgets/shift_keyboard_widget.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "utils/time/clock.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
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
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

} // namespace

ShiftKeyboardWidget::ShiftKeyboardWidget(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks))
{
    setObjectName(QStringLiteral("ShiftKeyboardWidget"));
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(hPx(10));
    grid->setVerticalSpacing(vPx(10));
    const QString labels[] = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("erase")};
    for (int i = 0; i < 12; ++i) {
        const QString& label = labels[i];
        QWidget* face = nullptr;
        if (label == QStringLiteral("erase")) {
            face = new BackArrowIcon(AppColors::black, 28);
        } else {
            face = new AppBlackText(label, {.alignment = Qt::AlignCenter, .weight = 700, .size = 26});
        }
        auto* tap = new AppTap(new RaisedKey(face));
        tap->setObjectName(QStringLiteral("shiftKey_") + label);
        if (label == QStringLiteral("erase")) {
            nameEraseKey(tap);
        } else {
            tap->setAccessibleName(label);
        }
        tap->setFocusPolicy(Qt::NoFocus);
        if (label == QStringLiteral("erase")) {
            tap->setOnTap([this] { erase(); });
            tap->setOnLongPress([this] { clearThroughGuard(); });
        } else if (label == QStringLiteral("C")) {
            tap->setOnTap([this] { callbacks_.onClear(); });
        } else {
            tap->setOnTap([this, label] { digit(label); });
        }
        grid->addWidget(tap, i / 3, i % 3);
    }
}

AppTap* ShiftKeyboardWidget::key(const QString& label) const
{
    return findChild<AppTap*>(QStringLiteral("shiftKey_") + label);
}

bool ShiftKeyboardWidget::accept()
{
    const auto now = Clock::current().monotonic();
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
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        digit(QString::number(key - Qt::Key_0));
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        erase();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ShiftKeyboardWidget::stateChanged()
{
    redrawPending_ = true;
    update();
}

void ShiftKeyboardWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (redrawPending_) {
        redrawPending_ = false;
        lastAccepted_.reset();
    }
}

void ShiftKeyboardWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!focusAsked_) {
        focusAsked_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zorv
