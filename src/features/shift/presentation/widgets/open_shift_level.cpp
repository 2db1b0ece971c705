/*
 * Builds the access screen's starting-cash pad. ShiftDisplay shows either the typed starting cash,
 * grouped, or, once the bloc reports a shift the back office opened, that fixed amount to the
 * hundredth under a new caption. OpenShiftLevel owns a new OpenShiftBloc. On-screen keys, hardware
 * digits and Backspace become events on that bloc. Each emitted state goes through render, which
 * picks one of three stacked views (typing, busy, message), shows or hides the keys and relabels
 * the open button. The constructor also asks the bloc for the remote config.
 */
#include "features/shift/presentation/widgets/open_shift_level.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/keypad/display_focus.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/shift/domain/cash_amount_text.h"
#include "l10n/texts/shift.h"
#include "l10n/texts/sign_in.h"
#include "utils/format/num_extensions.h"
#include "utils/shortcuts/shortcuts.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zorv {

ShiftDisplay::ShiftDisplay(const QString& startingCash, QWidget* parent)
    : LabelledPanel(texts::kMinimumCashForTrade, vPx(6), parent)
{
    setObjectName(QStringLiteral("ShiftDisplay"));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    amount_ = new AppBlackText(
        {}, {.alignment = Qt::AlignRight | Qt::AlignBottom, .weight = 700, .size = 36});
    amount_->setObjectName(QStringLiteral("startingCashAmount"));
    unit_ = new AppBlackText(QStringLiteral(" uzs"),
        {.alignment = Qt::AlignLeft | Qt::AlignBottom, .weight = 500, .size = 20});
    row->addStretch(1);
    row->addWidget(amount_, 0, Qt::AlignBottom);
    row->addWidget(unit_, 0, Qt::AlignBottom);
    row->addStretch(1);
    body()->addLayout(row);
    setAccessibleField(this,
        {.caption = caption(),
            .text = [this] { return amount_->text(); },
            .fixed = [this] { return fixed_; }});
    // The description is the unit without its leading space, "uzs".
    setAccessibleDescription(unit_->text().trimmed());
    setStartingCash(startingCash);
}

void ShiftDisplay::setStartingCash(const QString& startingCash)
{
    amount_->setText(cash_amount_text::grouped(startingCash));
    notifyAccessibleFieldChanged(this);
}

void ShiftDisplay::setOpenedWith(std::int64_t hundredths)
{
    // The switch to a fixed amount happens once: the caption changes only the first time, and
    // nothing here sets fixed_ back to false.
    if (!fixed_) {
        fixed_ = true;
        setCaption(texts::kShiftOpenedWithCash);
    }
    // Hundredths are formatted by toSumWithHundredths, not grouped by cash_amount_text as typed
    // cash is.
    amount_->setText(QString::fromStdString(toSumWithHundredths(hundredths)));
    notifyAccessibleFieldChanged(this);
}

QString ShiftDisplay::shownAmount() const
{
    return amount_->text() + unit_->text();
}

const std::vector<KeypadKey>& OpenShiftLevel::keys()
{
    // Built once and shared by every OpenShiftLevel: the telephone layout with the clear key.
    static const std::vector<KeypadKey> keys = telephoneKeys(kClearKey);
    return keys;
}

OpenShiftLevel::OpenShiftLevel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OpenShiftLevel"));
    // Lets the widget take the keyboard focus, which showEvent asks for every time it is shown.
    setFocusPolicy(Qt::StrongFocus);
    bloc_ = std::make_shared<OpenShiftBloc>();

    typing_ = new QWidget;
    auto* column = new QVBoxLayout(typing_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(16));
    // Seeded from the bloc's first state; render() overwrites it with each later state.
    display_ = new ShiftDisplay(bloc_->state().startingCash);
    keyboard_ = new AccessKeyboard(
        keys(), [this](const KeypadKey& key) { bloc_->add(OpenShiftTypeEvent {key}); });
    openButton_ = new AppButton({.onTap = [this] { bloc_->add(OpenShiftOpenEvent {}); }});
    openButton_->setObjectName(QStringLiteral("openShiftButton"));
    // The label depends on the bloc's state as well as on the language, so the language follower
    // reuses labelOpenButton.
    followLanguage(openButton_, [this] { labelOpenButton(); });
    column->addWidget(display_);
    column->addWidget(keyboard_);
    column->addWidget(openButton_);
    // The display, named by its caption, holds the focus the pad is given.
    keepFocusOnDisplay(this, display_);

    busy_ = new QWidget;
    auto* busyLayout = new QVBoxLayout(busy_);
    busyLayout->addWidget(new ActivityIndicator(AppColors::primary, 16), 0, Qt::AlignCenter);

    failure_ = new QWidget;
    auto* failureLayout = new QVBoxLayout(failure_);
    message_ = new AppBaseText({},
        {.alignment = Qt::AlignCenter, .weight = 600, .size = 24, .colour = AppColors::red},
        text_slots::headlineMedium(), {.colour = true});
    message_->setObjectName(QStringLiteral("openShiftFailure"));
    failureLayout->addStretch(1);
    failureLayout->addWidget(message_);
    failureLayout->addStretch(1);

    // The typing view is added first, so it is current until the first render picks a view.
    views_ = new QStackedLayout(this);
    views_->addWidget(typing_);
    views_->addWidget(busy_);
    views_->addWidget(failure_);

    ShortcutMap map;
    map.bindMainRowDigits().bindKeypadDigits().bindEnter(true);
    map.bind(Qt::Key_Backspace, BackSpaceIntent {});
    IntentActions actions;
    actions.on<IntentNumber>(
        [this](const IntentNumber& n) { bloc_->add(OpenShiftTypeEvent {digitKey(n.number)}); });
    actions.on<BackSpaceIntent>(
        [this](const BackSpaceIntent&) { bloc_->add(OpenShiftBackSpacePressedEvent {}); });
    // Enter opens nothing: the shift opens with its button alone.
    actions.on<IntentEnter>([](const IntentEnter&) {});
    ShortcutScope::install(this, std::move(map), std::move(actions), false);

    bloc_->listen(this, [this](const OpenShiftState& state) { render(state); });
    // Listen first, then render the current state, so no state goes unshown.
    render(bloc_->state());
    // Sent after the listener is attached, so the states this request produces reach render.
    bloc_->add(OpenShiftGetRemoteConfigEvent {});
}

OpenShiftLevel::~OpenShiftLevel()
{
    bloc_->close();
}

bool OpenShiftLevel::showsKeys() const
{
    return views_->currentWidget() == typing_;
}
bool OpenShiftLevel::showsBusy() const
{
    return views_->currentWidget() == busy_;
}

void OpenShiftLevel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void OpenShiftLevel::labelOpenButton()
{
    // "Continue" when the back office already opened the shift, otherwise "Create shift"; a screen
    // reader hears the same words.
    const QString label
        = localized(bloc_->state().openedWith ? texts::kContinue : texts::kCreateShift);
    openButton_->setLabel(label);
    openButton_->setAccessibleName(label);
}

void OpenShiftLevel::render(const OpenShiftState& state)
{
    // shownOpening_ starts false, so a first state with opening false emits nothing; a change from
    // false to true emits true once, and repeated true states emit nothing.
    if (state.opening != shownOpening_) {
        shownOpening_ = state.opening;
        emit openingChanged(state.opening);
    }
    // The starting cash the back office opened the shift with is the shift's: shown as it is,
    // with no keys to change it (they would change nothing).
    if (state.openedWith) {
        display_->setOpenedWith(*state.openedWith);
    } else {
        display_->setStartingCash(state.startingCash);
    }
    // With an opened-with amount the keys are hidden, since that amount cannot be changed.
    keyboard_->setVisible(!state.openedWith);
    labelOpenButton();
    message_->setText(state.message);
    switch (state.status) {
    case SubmissionStatus::initial:
        views_->setCurrentWidget(typing_);
        break;
    case SubmissionStatus::inProgress:
        views_->setCurrentWidget(busy_);
        break;
    case SubmissionStatus::success:
    // Success and failure both show the message view with the state's message.
    case SubmissionStatus::failure:
        // The reply's message; the access screen's back button leads to the menu.
        views_->setCurrentWidget(failure_);
        break;
    }
}

} // namespace zorv
