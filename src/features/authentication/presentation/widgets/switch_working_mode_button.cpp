/*
 * Shows the stored working mode and flips it between dev and stage. A tap sets the busy face; then
 * a coroutine waits one second and, if the widget still exists, computes the other mode from the
 * current one. It stores that mode through storeOrTell and adopts it only when the store succeeds,
 * then clears busy. render() is the one place that syncs the label, the accessible-name notice and
 * the visible face of the stack, and it runs after each state change.
 */
#include "features/authentication/presentation/widgets/switch_working_mode_button.h"

#include "app/accessibility/accessible_rules.h"
#include "app/async/spawn.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/texts/sign_in.h"
#include "utils/time/clock.h"

#include <QAccessible>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcWorkingMode, "zorv.signin", QtInfoMsg)

QCoro::Task<> flipLater(
    QPointer<SwitchWorkingModeButton> button, std::function<void(SwitchWorkingModeButton&)> flip)
{
    // The QPointer is checked after the wait because the widget may be destroyed during that
    // second; in that case nothing is flipped.
    co_await delay(std::chrono::seconds(1));
    if (button) {
        flip(*button);
    }
}

} // namespace

SwitchWorkingModeButton::SwitchWorkingModeButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SwitchWorkingModeButton"));
    workingMode_ = workingModeFromPref();
    try {
        WorkingModeExtention::toPref(workingMode_);
    } catch (const std::exception& e) {
        // Only the mode just read is written back: a refusal loses nothing, and the next
        // flip writes the mode with its address again.
        qCWarning(lcWorkingMode, "The working mode could not be written back: %s", e.what());
    }

    auto* face = new QWidget;
    auto* stack = new QStackedLayout(face);
    stack->setStackingMode(QStackedLayout::StackOne);
    label_ = new PlainTextLabel;
    label_->setObjectName(QStringLiteral("workingModeLabel"));
    QFont font = AppTheme::current().bodyLarge.font();
    font.setPixelSize(44);
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
    // The label is index 0 and the busy box index 1; render() picks between them by that order.
    stack->addWidget(label_);
    auto* busyBox = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyBox);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    indicator_ = new ActivityIndicator(AppColors::primary, 10);
    busyLayout->addWidget(indicator_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(busyBox);

    tap_ = new AppTap(face, {.onTap = [this] { onTap(); }});
    tap_->setObjectName(QStringLiteral("workingModeTap"));
    // The name is computed each time it is asked for, so it follows the mode after a flip.
    setAccessibleRules(tap_, {.name = [this] {
        return texts::workingModeSwitchName(QString::fromUtf8(workingModeLabel(workingMode_)));
    }});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
    render();
}

QSize SwitchWorkingModeButton::sizeHint() const
{
    // The widest label, so the corner does not jump while busy.
    const QFontMetrics metrics(label_->font());
    // "Developer" is measured plus 8 px whatever the current mode is, and the height is one line
    // of the label font.
    return {metrics.horizontalAdvance(QStringLiteral("Developer")) + 8, metrics.height()};
}

void SwitchWorkingModeButton::onTap()
{
    setBusy(true);
    spawn(flipLater(this, [](SwitchWorkingModeButton& self) {
        const WorkingMode flipped
            = self.workingMode_ == WorkingMode::dev ? WorkingMode::stage : WorkingMode::dev;
        // A refused write keeps the mode shown and stored as it was; the spinner stops either
        // way.
        if (storeOrTell([flipped] { WorkingModeExtention::toPref(flipped); },
                texts::workingModeNotSaved, &self)) {
            self.workingMode_ = flipped;
        }
        self.setBusy(false);
    }));
}

void SwitchWorkingModeButton::setBusy(bool busy)
{
    busy_ = busy;
    render();
}

void SwitchWorkingModeButton::render()
{
    const QString text = QString::fromUtf8(workingModeLabel(workingMode_));
    // The comparison runs before setText, so it sees the old text. The NameChanged event goes out
    // only for a real change and only while accessibility is active.
    if (label_->text() != text && QAccessible::isActive()) {
        QAccessibleEvent renamed(tap_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    label_->setText(text);
    // tap_->child() is the face widget, whose layout is the QStackedLayout built in the
    // constructor.
    static_cast<QStackedLayout*>(tap_->child()->layout())->setCurrentIndex(busy_ ? 1 : 0);
}

} // namespace zorv
