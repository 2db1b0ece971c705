/*
 * Drives the resend link of the code step. A tick on the program clock each second counts
 * secondsLeft_ down, rewrites the countdown text and repaints through render(). scheduleTick arms
 * one timer at a time and re-arms it from its own callback while counting. clock_ and timer_ hold
 * that pending timer, so the destructor and restart() can cancel it before it fires on a destroyed
 * or reset widget. After the tick that finds zero seconds, clock_ is cleared and no timer remains.
 */
#include "features/authentication/presentation/widgets/resend_code_button.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sign_in.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace zorv {

namespace {

// The refresh mark: an open circle with an arrow head, in one colour.
class RefreshMark : public QWidget {
public:
    RefreshMark() { setFixedSize(20, 20); }
    void setColour(QColor colour)
    {
        colour_ = colour;
        update();
    }

protected:
    // Draws a 300-degree arc starting at 60 degrees (Qt arc angles are in sixteenths of a degree).
    // This leaves a gap at the top right, where the two-segment arrow head sits.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour_, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const QRectF circle(4, 4, 12, 12);
        painter.drawArc(circle, 60 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(14.5, 2.5);
        head.lineTo(14.5, 6.5);
        head.lineTo(10.5, 6.5);
        painter.drawPath(head);
    }

private:
    QColor colour_ = AppColors::grey;
};

} // namespace

ResendCodeButton::ResendCodeButton(std::function<void()> onResend, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResendCodeButton"));
    const QFont font = AppTheme::current().bodyLarge.font();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    countdownLabel_ = new PlainTextLabel(countdown_);
    countdownLabel_->setObjectName(QStringLiteral("resendCountdown"));
    countdownLabel_->setFont(font);
    row->addWidget(countdownLabel_);
    row->addStretch(1);

    auto* group = new QWidget;
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(6);
    // icon_ always holds this RefreshMark; render() relies on that when it casts icon_ back to set
    // its colour.
    auto* mark = new RefreshMark;
    icon_ = mark;
    groupRow->addWidget(mark, 0, Qt::AlignVCenter);
    resendLabel_ = new PlainTextLabel;
    resendLabel_->setFont(font);
    groupRow->addWidget(resendLabel_, 0, Qt::AlignVCenter);
    tap_ = new AppTap(group, {.onTap = std::move(onResend)});
    tap_->setObjectName(QStringLiteral("resendCodeTap"));
    row->addWidget(tap_);
    // A change of the language changes the words; the countdown runs on.
    followLanguage(this, [this] {
        const QString label = localized(texts::kResendCode);
        resendLabel_->setText(label);
        tap_->setAccessibleName(label);
    });

    clock_ = &Clock::current();
    scheduleTick();
    render();
}

ResendCodeButton::~ResendCodeButton()
{
    if (clock_) {
        clock_->cancel(timer_);
    }
}

void ResendCodeButton::restart()
{
    // Cancelling first keeps a single tick chain. Otherwise the old timer would keep firing
    // alongside the new one, and the count would drop two seconds per second.
    if (clock_) {
        clock_->cancel(timer_);
    }
    secondsLeft_ = kSeconds;
    counting_ = true;
    countdown_ = QStringLiteral("01:00");
    // The last tick of a finished countdown may have cleared clock_, so it is taken again before
    // scheduling.
    clock_ = &Clock::current();
    scheduleTick();
    render();
}

QString ResendCodeButton::resendText() const
{
    return resendLabel_->text();
}

void ResendCodeButton::scheduleTick()
{
    timer_ = clock_->schedule(std::chrono::seconds(1), [this] {
        getCount();
        if (counting_) {
            scheduleTick();
        } else {
            clock_ = nullptr; // stopped
        }
    });
}

void ResendCodeButton::getCount()
{
    // The tick that finds zero ends the count, so "00:00" stays visible for one second before the
    // label hides.
    if (secondsLeft_ < 1) {
        counting_ = false;
    } else {
        --secondsLeft_;
        // Prefixing "0" and keeping the last two characters pads to two digits: 5 gives "05", so
        // "00:05"; 45 gives "045", so "00:45".
        countdown_ = QStringLiteral("00:")
            + (QStringLiteral("0") + QString::number(secondsLeft_)).right(2);
    }
    render();
}

void ResendCodeButton::render()
{
    countdownLabel_->setText(countdown_);
    countdownLabel_->setVisible(counting_);
    const QColor colour = counting_ ? AppColors::grey : AppColors::black;
    static_cast<RefreshMark*>(icon_)->setColour(colour);
    resendLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    countdownLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
}

} // namespace zorv
