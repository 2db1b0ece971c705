/*
 * Builds the close-shift page: a centred white card whose stacked layout switches between the
 * counted-cash keypad view and a failure view, with a translucent busy layer over the card and a
 * back button in the page's corner. Keypad presses, the close button and "Ok" become events on the
 * page's own CloseShiftBloc. Every state the bloc emits goes through render(), which updates the
 * shown amount, the failure message, the current view, the busy layer and the back button. The
 * constructor renders the bloc's first state itself, and the destructor closes the bloc.
 */
#include "features/shift/presentation/close_shift_page.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/keypad/display_focus.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/shift/domain/cash_amount_text.h"
#include "features/shift/presentation/widgets/shift_keyboard_widget.h"
#include "l10n/texts/common.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The card's white box.
class CardBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::white);
        // The 16-pixel radius matches BusyLayer's, so the layer laid over the card covers exactly
        // its rounded shape.
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// The primary blue at 40 % with a red busy indicator.
class BusyLayer : public QWidget {
public:
    BusyLayer()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ActivityIndicator(AppColors::red, 18), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor blue = AppColors::primary;
        // At 0.4 alpha the card and its keypad stay visible under the blue while a submission
        // runs.
        blue.setAlphaF(0.4);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// Read again on every call, so the title and the upper-cased button label follow the current
// language.
QString closeTitle()
{
    return localized(texts::kCloseShift);
}

} // namespace

ShiftTopText::ShiftTopText(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new AppBlackText(title, {.alignment = Qt::AlignCenter, .weight = 700, .size = 28});
    layout->addWidget(text_);
}

void ShiftTopText::setTitle(const QString& title)
{
    text_->setText(title);
}

ShiftCashDisplay::ShiftCashDisplay(
    const QString& amount, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    amount_ = new AppBlackText({}, {.alignment = Qt::AlignCenter, .weight = 700, .size = 40});
    amount_->setObjectName(QStringLiteral("closeShiftAmount"));
    tap_ = new AppTap(amount_, {.onTap = std::move(onTap)});
    tap_->setFocusPolicy(Qt::NoFocus);
    tap_->setObjectName(QStringLiteral("closeShiftAmountTap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
    setAmount(amount);
}

void ShiftCashDisplay::setAmount(const QString& amount)
{
    // The raw amount from the bloc is shown grouped, so shownAmount() returns the grouped text,
    // not what was typed.
    amount_->setText(cash_amount_text::grouped(amount));
    // Tells the accessibility layer that the field's text changed, so a screen reader reads the
    // new amount.
    notifyAccessibleFieldChanged(this);
}

QString ShiftCashDisplay::shownAmount() const
{
    return amount_->text();
}

CloseShiftPage::CloseShiftPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CloseShiftPage"));
    // Made first, because the keyboard and button lambdas and the display's first amount all read
    // it.
    bloc_ = std::make_shared<CloseShiftBloc>();

    card_ = new CardBox;
    card_->setParent(this);
    // The two views share the card through this layout, and only the current one is shown.
    views_ = new QStackedLayout(card_);

    keypadView_ = new QWidget;
    auto* column = new QVBoxLayout(keypadView_);
    column->setContentsMargins(hPx(32), vPx(28), hPx(32), vPx(28));
    column->setSpacing(vPx(14));
    auto* top = new ShiftTopText(closeTitle());
    column->addWidget(top);
    keyboard_ = new ShiftKeyboardWidget({
        .onDigit = [this](const QString& d) { bloc_->add(CloseShiftTypeEvent {d}); },
        .onErase = [this] { bloc_->add(CloseShiftBackSpacePressedEvent {}); },
        .onClear = [this] { bloc_->add(CloseShiftOnCancelPressedEvent {}); },
    });
    display_ = new ShiftCashDisplay(
        bloc_->state().actualCashAmount, [this] { keyboard_->setFocus(Qt::MouseFocusReason); });
    column->addWidget(display_);
    auto* caption = new AppText99A0A8(QString(), {.alignment = Qt::AlignCenter});
    column->addWidget(caption);
    // The screen reader reads the display's grouped text and can press it as a tap would.
    setAccessibleField(display_,
        {.caption = caption,
            .text = [d = display_] { return d->shownAmount(); },
            .press = [t = display_->tap()] { t->tap(); }});
    column->addWidget(keyboard_);
    // The display, named by its caption, holds the focus the keypad is given; what is typed
    // there goes to the keypad.
    keepFocusOnDisplay(keyboard_, display_);
    closeButton_ = new AppButton({.onTap = [this] { bloc_->add(CloseShiftCloseEvent {}); }});
    closeButton_->setObjectName(QStringLiteral("closeShiftButton"));
    // Without focus the close button cannot take the keyboard away from the keypad.
    closeButton_->setFocusPolicy(Qt::NoFocus);
    // The page stays while the language changes: its words follow.
    followLanguage(this, [this, top, caption] {
        top->setTitle(closeTitle());
        caption->setText(localized(texts::kCashInDrawer));
        closeButton_->setLabel(closeTitle().toUpper());
    });
    column->addWidget(closeButton_);

    failureView_ = new QWidget;
    auto* failureColumn = new QVBoxLayout(failureView_);
    failureColumn->setContentsMargins(hPx(32), vPx(28), hPx(32), vPx(28));
    message_ = new AppBaseText({},
        {.alignment = Qt::AlignCenter, .weight = 700, .size = 32, .colour = AppColors::red},
        text_slots::headlineMedium(), {.colour = true});
    message_->setObjectName(QStringLiteral("closeShiftFailure"));
    okButton_
        = new AppButton({.onTap = [this] { bloc_->add(CloseShiftErrorOkButtonPressedEvent {}); },
            .label = QStringLiteral("Ok")});
    okButton_->setObjectName(QStringLiteral("closeShiftOkButton"));
    okButton_->setAccessibleName(QStringLiteral("Ok"));
    failureColumn->addStretch(1);
    failureColumn->addWidget(message_);
    failureColumn->addSpacing(vPx(24));
    failureColumn->addWidget(okButton_);
    failureColumn->addStretch(1);

    // The keypad view is added first, so it is the current view until render() chooses otherwise.
    views_->addWidget(keypadView_);
    views_->addWidget(failureView_);

    // The busy layer is a child of the card but not one of the stacked views, so it can lie over
    // either view; resizeEvent sizes it.
    busyLayer_ = new BusyLayer;
    busyLayer_->setParent(card_);
    busyLayer_->hide();

    back_ = new AppBackButton([] { AppNavigation::pop(); }, true, kBlackButtonMargin, this);
    back_->setObjectName(QStringLiteral("closeShiftBackButton"));
    back_->move(0, 0);
    // Raised so the card, also a child of this page, never covers the back button.
    back_->raise();

    bloc_->listen(this, [this](const CloseShiftState& state) { render(state); });
    render(bloc_->state());
}

CloseShiftPage::~CloseShiftPage()
{
    // Closes the page's own bloc when the page goes away.
    bloc_->close();
}

bool CloseShiftPage::showsFailure() const
{
    return views_->currentWidget() == failureView_;
}
bool CloseShiftPage::showsBusyLayer() const
{
    return !busyLayer_->isHidden();
}

void CloseShiftPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::pageBackground);
}

void CloseShiftPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // As high as the keypad view wants, within the window.
    const int cardWidth = hPx(460);
    QLayout* content = keypadView_->layout();
    // Example: if the layout wants 700 px, the window is 600 px high and vPx(40) comes to 40, the
    // card is min(560, 700) = 560 high, and its top sits at (600 − 560) / 2 = 20.
    const int wanted = content->hasHeightForWidth() ? content->totalHeightForWidth(cardWidth)
                                                    : content->totalSizeHint().height();
    const QSize size(cardWidth, std::min(height() - vPx(40), wanted));
    card_->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    // The busy layer is the card's child, so the card's own rect, in card coordinates, covers the
    // whole card.
    busyLayer_->setGeometry(card_->rect());
}

void CloseShiftPage::render(const CloseShiftState& state)
{
    display_->setAmount(state.actualCashAmount);
    message_->setText(state.message);
    // Only a failure shows the failure view; initial, in-progress and success states all keep the
    // keypad view.
    const bool failure = state.status == SubmissionStatus::failure;
    views_->setCurrentWidget(failure ? failureView_ : keypadView_);
    const bool busy = state.status == SubmissionStatus::inProgress;
    closeButton_->setLoading(busy);
    busyLayer_->setVisible(busy);
    // While the back office may be closing the shift there is no way back: its answer is
    // always acted on, so the till never keeps selling in a shift that is closed.
    back_->setVisible(!busy);
    if (busy) {
        // Raised over the stacked views, which are also children of the card, so the busy layer
        // lies on top.
        busyLayer_->raise();
    }
    // Lets the keypad's press guard start afresh once the keypad is drawn for this state.
    keyboard_->stateChanged();
    // Focus on the display counts as keypad focus, because keepFocusOnDisplay hands the keypad's
    // focus to it; only a visible page outside a failure takes the focus back.
    if (!failure && !keyboard_->hasFocus() && !display_->hasFocus() && isVisible()) {
        keyboard_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zorv
