/*
 * The product quantity dialog: one intent handler, fed by the frame's key bindings, and the taps
 * and counter buttons of the fields all send events to an OpdBloc built from the params, and every
 * state it emits is painted by render() into the fields, the warning panel and the total price.
 * The dialog answers through the params' onSubmit or onDelete callbacks, and answered_ makes the
 * first answer the only one, so later keys, taps and scans do nothing. OpdValueField is a painted,
 * non-editable value box with a blinking cursor, whose press handling tells a single tap from the
 * second press of a double tap.
 */
#include "features/sell/presentation/operation_on_product/operation_on_product_dialog.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/increment_decrement_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/sell/domain/opd_number.h"
#include "features/sell/presentation/bloc/opd_bloc.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"
#include "utils/format/num_extensions.h"
#include "utils/shortcuts/scanner_keys.h"
#include "utils/shortcuts/shortcuts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace zorv {

namespace {

// Fixed height of each value field (its sizeHint); its width only hints 160 and expands with the
// row.
constexpr int kFieldHeight = 52;
// Half-period of the cursor blink: the timer flips cursorOn_ every 500 ms, so the cursor is shown
// 500 ms and hidden 500 ms.
constexpr int kCursorBlinkMs = 500;

// The dialog frame is 620 wide with stretched children. Each bound key becomes an intent, and the
// actions pass each intent unchanged to onIntent, so a single handler decides what every key does.
AppDialogBgParams operationOnProductDialogFrame(const std::function<void(const Intent&)>& onIntent)
{
    AppDialogBgParams p;
    p.width = 620;
    p.padding = QMargins(28, 24, 28, 28);
    p.crossAlignment = CrossAlignment::stretch;
    // Main-row and keypad digits both give IntentNumber, and the keypad Enter is bound as well as
    // the main one.
    p.shortcuts.bindMainRowDigits()
        .bindKeypadDigits()
        .bindDecimalPoint(IntentDot {})
        // A comma is the decimal point too (Shift gives it on a Russian layout): dropped, it
        // would make 1,5 into 15.
        .bind(KeyCombination(Qt::Key_Comma), IntentDot {})
        .bind(KeyCombination(Qt::Key_Comma, Qt::ShiftModifier), IntentDot {})
        .bindEnter(/*keypad=*/true)
        .bind(KeyCombination(Qt::Key_Backspace), BackSpaceIntent {})
        .bind(KeyCombination(Qt::Key_Tab), IntentTab {})
        .bind(KeyCombination(Qt::Key_Delete), IntentDelete {});
    // A generic lambda, so one forwarder serves all six intent types, each wrapped back into the
    // Intent variant.
    const auto forward = [onIntent](const auto& intent) { onIntent(Intent(intent)); };
    p.actions.on<IntentNumber>(forward)
        .on<IntentDot>(forward)
        .on<IntentEnter>(forward)
        .on<BackSpaceIntent>(forward)
        .on<IntentTab>(forward)
        .on<IntentDelete>(forward);
    return p;
}

// A labelled row: "<label>:" on the left, the content on the right; the label's text, when
// asked for, for the fields it names.
QWidget* labelledRow(const std::function<QString()>& label, QWidget* content, bool greyPanel,
    QWidget** caption = nullptr)
{
    // The grey panel only fills the row's background; the layout is the same either way.
    auto* row = new QWidget;
    if (greyPanel) {
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, AppColors::mutedFill);
        row->setPalette(palette);
    }
    auto* layout = new QHBoxLayout(row);
    // Only the grey panel gets 12 px of side padding, so its label does not touch the filled edge;
    // plain rows line up with the dialog's own padding.
    layout->setContentsMargins(greyPanel ? 12 : 0, 6, greyPanel ? 12 : 0, 6);
    auto* text = new AppText636C79({}, {.size = 18});
    // The dialog stays while the language changes: the label follows it.
    followLanguage(text, [text, label] { text->setText(label() + QStringLiteral(":")); });
    // The fixed label width of 130 px makes the contents of all rows start at the same x.
    text->setFixedWidth(130);
    // The caption is handed out so speak() can name the fields of this row after its label.
    if (caption) {
        *caption = text;
    }
    layout->addWidget(text);
    // Stretch 1 gives the content all the width the label leaves.
    layout->addWidget(content, 1);
    return row;
}

} // namespace

OperationOnProductDialog::OperationOnProductDialog(
    OperationOnProductDialogParams params, QWidget* parent)
    : AppDialogBgWidget({}, operationOnProductDialogFrame([this](const Intent& intent) {
        // Once submit or remove has answered, keys are dropped, so a second Enter or Delete cannot
        // answer twice.
        if (answered_) {
            return;
        }
        if (const auto* n = std::get_if<IntentNumber>(&intent)) {
            // A digit reaches the bloc as its text, e.g. IntentNumber 7 becomes "7".
            bloc_->add(OpdKeyboardEvent {QString::number(n->number)});
        } else if (std::holds_alternative<IntentEnter>(intent)) {
            // Enter submits only a positive total; see submit().
            submit(/*fromEnter=*/true);
        } else if (std::holds_alternative<IntentDot>(intent)) {
            bloc_->add(OpdKeyboardEvent {QStringLiteral(".")});
        } else if (std::holds_alternative<BackSpaceIntent>(intent)) {
            bloc_->add(OpdDeleteStringEvent {});
        } else if (std::holds_alternative<IntentTab>(intent)) {
            bloc_->add(OpdSwitchFocusEvent {});
        } else if (std::holds_alternative<IntentDelete>(intent)) {
            // The Delete key acts like the dialog's delete (no) button.
            remove();
        }
    }),
        parent)
    , params_(std::move(params))
    , bloc_(std::make_shared<OpdBloc>(
          params_.howManyInBox, params_.isPcs, params_.price, params_.stock, params_.quantity))
{
    setObjectName(QStringLiteral("OperationOnProductDialog"));
    ScanScope::install(this, [this](const QString& code) { scanned(code); });
    // The callbacks of fields and buttons can outlive the dialog; the QPointer becomes null when
    // it is deleted, and they then do nothing.
    QPointer<OperationOnProductDialog> self(this);
    // After a field tap the dialog takes the keyboard focus back, so typed keys keep reaching its
    // bindings and the bloc rather than the field.
    const auto takeFocus = [self] {
        if (self) {
            self->setFocus(Qt::MouseFocusReason);
        }
    };

    top_ = new AppDialogTop(params_.name);
    column()->addWidget(top_);
    column()->addWidget(new VSizedBox(16));

    // Stock left and price, on the grey panel.
    auto* stockBox = new QWidget;
    auto* stockLayout = new QHBoxLayout(stockBox);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    stockLeft_ = new AppBlackText(QString(), {.weight = 600, .size = 18});
    stockLeft_->setObjectName(QStringLiteral("opdStockLeft"));
    stockLayout->addWidget(stockLeft_);
    stockLayout->addWidget(new AppText99A0A8(params_.unitName, {.size = 14}));
    stockLayout->addStretch(1);
    // Labels are given as functions so followLanguage can build them again after a language
    // change.
    column()->addWidget(labelledRow([] { return localized(texts::kStockLeft); }, stockBox, true));
    column()->addWidget(new VSizedBox(6));
    column()->addWidget(labelledRow([] { return localized(texts::kPrice); },
        new AppBlackText(params_.priceText + QStringLiteral(" UZS"), {.weight = 600, .size = 18}),
        true));
    column()->addWidget(new VSizedBox(12));

    // Builds a field whose tap chooses it in the bloc and whose double tap may select its text;
    // both are ignored once the dialog has answered.
    const auto makeField = [&](OpdFocus field, const QString& suffix, const char* name) {
        auto* f = new OpdValueField(field, suffix);
        f->setObjectName(QString::fromLatin1(name));
        f->onTap = [self, field, takeFocus] {
            if (self && !self->answered_) {
                self->bloc_->add(OpdChooseEvent {field});
                takeFocus();
            }
        };
        // selectedBefore is the selection that mousePressEvent recorded before the first press's
        // tap changed it.
        f->onDoubleTap = [self, field, takeFocus](bool selectedBefore) {
            if (self && !self->answered_) {
                // A double tap inverts the selection the field had before it. Its first press
                // has chosen the field, which unselects it: a field that was selected stays
                // so, any other is selected.
                if (!selectedBefore) {
                    self->bloc_->add(OpdSelectInputEvent {field});
                }
                takeFocus();
            }
        };
        return f;
    };
    // The fields speak as editable texts named by their row; the dialog takes the typed keys
    // and hands them to the field that has the dialog's focus.
    const auto speak = [](OpdValueField* f, QWidget* caption) {
        setAccessibleField(f,
            {.caption = caption,
                .text = [f] { return f->value(); },
                .press =
                    [f] {
                        if (f->onTap) {
                            // The callback is copied before the call, so it stays alive even if
                            // the call replaces onTap.
                            const auto tap = f->onTap;
                            tap();
                        }
                    },
                .focused = [f] { return f->isFocusedField(); }});
    };
    // The total field always exists; the count and box fields exist only for box products, and
    // count_ stays unset otherwise (render checks it).
    total_ = makeField(OpdFocus::total, params_.unitName, "opdTotalField");
    QWidget* totalCaption = nullptr;
    column()->addWidget(
        labelledRow([] { return localized(texts::kAll); }, total_, false, &totalCaption));
    speak(total_, totalCaption);

    // The warning panel stays hidden until a state has isToolTip set.
    hint_ = new QWidget;
    hint_->setObjectName(QStringLiteral("opdWarning"));
    hint_->setAutoFillBackground(true);
    {
        QPalette palette = hint_->palette();
        palette.setColor(QPalette::Window, AppColors::dangerFill);
        hint_->setPalette(palette);
        auto* layout = new QHBoxLayout(hint_);
        layout->setContentsMargins(12, 8, 12, 8);
        hintLabel_ = new PlainTextLabel;
        hintLabel_->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;")
                                      .arg(AppColors::css(AppColors::dangerText)));
        layout->addWidget(hintLabel_);
    }
    column()->addWidget(hint_);
    hint_->hide();

    // A box product gets two counters, loose pieces and whole boxes, each with minus and plus
    // buttons that send decrement and increment events for their own field.
    if (bloc_->state().getIsBox()) {
        const auto makeCount
            = [&](OpdFocus field, const QString& suffix, const char* name,
                  IncrementDecrementButton*& minus, IncrementDecrementButton*& plus) {
                  auto* box = new QWidget;
                  auto* layout = new QHBoxLayout(box);
                  layout->setContentsMargins(0, 0, 0, 0);
                  layout->setSpacing(2);
                  minus = new IncrementDecrementButton(
                      [self, field] {
                          if (self && !self->answered_) {
                              self->bloc_->add(OpdDecrementEvent {field});
                          }
                      },
                      false);
                  plus = new IncrementDecrementButton(
                      [self, field] {
                          if (self && !self->answered_) {
                              self->bloc_->add(OpdIncrementEvent {field});
                          }
                      },
                      true);
                  minus->setObjectName(QString::fromLatin1(name) + QStringLiteral("Minus"));
                  plus->setObjectName(QString::fromLatin1(name) + QStringLiteral("Plus"));
                  OpdValueField* f = makeField(field, suffix, name);
                  layout->addWidget(minus);
                  layout->addWidget(f, 1);
                  layout->addWidget(plus);
                  return std::pair {box, f};
              };
        // The loose count's suffix names the box size, e.g. howManyInBox 12 with unitName U gives
        // "12 U".
        const QString boxSize = opd_number::text(*bloc_->state().howManyInBox);
        auto [looseBox, loose]
            = makeCount(OpdFocus::count, boxSize + QStringLiteral(" ") + params_.unitName,
                "opdCountField", countMinus_, countPlus_);
        auto [wholeBox, whole] = makeCount(OpdFocus::boxCount, localized(texts::kBoxUnit),
            "opdBoxCountField", boxMinus_, boxPlus_);
        count_ = loose;
        boxes_ = whole;
        // After a language change the loose count's accessible name and the box field's suffix are
        // set again.
        followLanguage(count_, [count = count_, whole] {
            count->setAccessibleName(localized(texts::kQuantity));
            whole->setSuffix(localized(texts::kBoxUnit));
        });
        boxes_->setAccessibleName(QStringLiteral("Box soni"));
        auto* pair = new QWidget;
        pair->setObjectName(QStringLiteral("BoxBox"));
        auto* layout = new QHBoxLayout(pair);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(looseBox, 1);
        layout->addWidget(wholeBox, 1);
        column()->addWidget(new VSizedBox(8));
        QWidget* countCaption = nullptr;
        column()->addWidget(
            labelledRow([] { return localized(texts::kQuantity) + QStringLiteral(" / Box soni"); },
                pair, false, &countCaption));
        speak(count_, countCaption);
        speak(boxes_, countCaption);
    }

    column()->addWidget(new VSizedBox(8));
    auto* discount = new AppBlackText(QStringLiteral("0 %      0 UZS"), {.size = 18});
    discount->setObjectName(QStringLiteral("OpdDiscount"));
    column()->addWidget(labelledRow([] { return localized(texts::kDiscount); }, discount, true));
    column()->addWidget(new VSizedBox(6));
    totalPrice_ = new AppBlackText(QString(), {.weight = 700, .size = 22});
    totalPrice_->setObjectName(QStringLiteral("opdTotalPrice"));
    column()->addWidget(labelledRow([] { return localized(texts::kTotal); }, totalPrice_, true));
    column()->addWidget(new VSizedBox(20));

    // The yes (Save) button submits without the Enter rule, so it answers even with a total of 0;
    // the no button, labelled with actionLabel, removes.
    buttons_ = new YesNoButtons(
        [self] {
            if (self) {
                self->submit(/*fromEnter=*/false);
            }
        },
        [self] {
            if (self) {
                self->remove();
            }
        },
        localized(params_.actionLabel), localized(texts::kSave));
    // Both button texts follow later language changes.
    inLanguageLabel(buttons_->noButton(), params_.actionLabel);
    inLanguageLabel(buttons_->yesButton(), texts::kSave);
    column()->addWidget(buttons_);

    // Every emitted state is rendered; rendering the current state right away fills the fields
    // before the first event.
    bloc_->listen(this, [this](const OpdState& s) { render(s); });
    render(bloc_->state());
}

OperationOnProductDialog::~OperationOnProductDialog()
{
    // The bloc is closed together with the dialog.
    bloc_->close();
}

const OpdState& OperationOnProductDialog::state() const
{
    return bloc_->state();
}

IncrementDecrementButton* OperationOnProductDialog::plusOf(OpdFocus field) const
{
    // Null for the total field, which has no counter buttons.
    return field == OpdFocus::count ? countPlus_ : field == OpdFocus::boxCount ? boxPlus_ : nullptr;
}

IncrementDecrementButton* OperationOnProductDialog::minusOf(OpdFocus field) const
{
    return field == OpdFocus::count   ? countMinus_
        : field == OpdFocus::boxCount ? boxMinus_
                                      : nullptr;
}

QString OperationOnProductDialog::hintText() const
{
    // isVisibleTo(this) reports the hint as shown even while the dialog itself is not, which plain
    // isVisible would not.
    return hint_->isVisibleTo(this) ? hintLabel_->text() : QString();
}

QString OperationOnProductDialog::stockLeftText() const
{
    return stockLeft_->text();
}

QString OperationOnProductDialog::totalPriceText() const
{
    return totalPrice_->text();
}

void OperationOnProductDialog::render(const OpdState& s)
{
    // A stock that is not a number has no count left to show.
    stockLeft_->setText(std::isnan(s.stock) ? QString() : QString::number(s.getStock()));
    // Each field shows its text, whether it holds the bloc's focus, and the shared selection flag.
    total_->display(s.totalCountStr, s.focus == OpdFocus::total, s.isInputSelected);
    if (count_) {
        count_->display(s.countStr, s.focus == OpdFocus::count, s.isInputSelected);
        boxes_->display(s.boxCountStr, s.focus == OpdFocus::boxCount, s.isInputSelected);
    }
    // The warning text is cleared whenever the state has no tooltip, so stale text never lingers
    // in the hidden panel.
    hintLabel_->setText(s.isToolTip ? s.warningMessage() : QString());
    hint_->setVisible(s.isToolTip);
    totalPrice_->setText(QString::fromStdString(toSumWithHundredths(s.getTotalPriceInTiyin()))
        + QStringLiteral(" UZS"));
    updateGeometry();
    // Showing or hiding the warning changes the height; the dialog resizes itself to fit only when
    // it has a parent.
    if (parentWidget()) {
        adjustSize();
    }
}

void OperationOnProductDialog::submit(bool fromEnter)
{
    if (answered_) {
        return;
    }
    const double total = state().getTotalCount();
    // Enter with a total of 0, a negative one or NaN (for which total > 0 is false) leaves the
    // dialog open.
    if (fromEnter && !(total > 0)) {
        return;
    }
    // answered_ is set before the callback, which closes the dialog, so any key, tap or scan in
    // between is ignored.
    answered_ = true;
    // The copy keeps the callback alive while it destroys the dialog and params_ with it.
    const auto onSubmit = params_.onSubmit; // it closes the dialog
    if (onSubmit) {
        onSubmit(total);
    }
}

void OperationOnProductDialog::scanned(const QString& code)
{
    // A code is no quantity: the fields keep what they show, and the code goes to the screen
    // the dialog stands over.
    const auto onScanned = params_.onScanned;
    // A code scanned after the answer, or with no onScanned, is refused.
    if (onScanned && !answered_) {
        onScanned(code);
    } else {
        refuseScan(this);
    }
}

void OperationOnProductDialog::remove()
{
    if (answered_) {
        return;
    }
    // Set before onDelete, as in submit().
    answered_ = true;
    const auto onDelete = params_.onDelete;
    if (onDelete) {
        onDelete();
    }
}

void OpdValueField::setSuffix(const QString& suffix)
{
    // An unchanged suffix costs no relayout or repaint.
    if (suffix == suffix_) {
        return;
    }
    suffix_ = suffix;
    updateGeometry();
    update();
}

OpdValueField::OpdValueField(OpdFocus field, const QString& suffix, QWidget* parent)
    : QWidget(parent)
    , field_(field)
    , suffix_(suffix)
{
    // The width follows the layout; the height stays at kFieldHeight.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    // The accessible description is the suffix given here; setSuffix does not change it.
    setAccessibleDescription(suffix);
}

void OpdValueField::display(const QString& value, bool focused, bool selected)
{
    // The change test runs before the members are updated, since it compares against their old
    // values.
    const bool changed = value != value_ || focused != focused_ || selected != selected_;
    value_ = value;
    selected_ = selected;
    // Only a focus change restarts the blink: the cursor is shown again, a timer starts on gaining
    // focus and is killed on losing it, so a focused field runs at most one timer.
    if (focused != focused_) {
        focused_ = focused;
        cursorOn_ = true;
        if (focused_) {
            blinkTimer_ = startTimer(kCursorBlinkMs);
        } else if (blinkTimer_) {
            killTimer(blinkTimer_);
            blinkTimer_ = 0;
        }
    }
    // The repaint and the accessibility notice happen only on a change, so rendering the same
    // state again costs nothing.
    if (changed) {
        update();
        notifyAccessibleFieldChanged(this);
    }
}

QSize OpdValueField::sizeHint() const
{
    return {160, kFieldHeight};
}

void OpdValueField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset 1 px so the 2 px focus pen is not clipped at the edges.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(focused_ ? AppColors::primary : AppColors::inputBorder, focused_ ? 2 : 1));
    painter.setBrush(AppColors::white);
    painter.drawRoundedRect(frame, 8, 8);

    QFont font = AppTheme::current().headlineMedium.font();
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(value_);
    const int x = 14;
    // The baseline centers the text vertically, e.g. height 52, ascent 22, descent 6 gives (52 +
    // 22 - 6) / 2 = 34.
    const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    // Selected text is drawn white on a danger fill that is 2 px wider than the text on each side.
    if (isSelectedText()) {
        painter.fillRect(QRect(x - 2, baseline - metrics.ascent(), textWidth + 4, metrics.height()),
            AppColors::danger);
        painter.setPen(AppColors::white);
    } else {
        painter.setPen(AppColors::dark);
    }
    painter.drawText(x, baseline, value_);
    // The cursor is a 2 px bar, 18 px high, just after the text and centered, e.g. (52 - 18) / 2 =
    // 17 from the top.
    int after = x + textWidth + 2;
    if (isCursorShown()) {
        painter.fillRect(QRect(after, (height() - 18) / 2, 2, 18), AppColors::dark);
    }
    // The suffix starts 8 px after the cursor position, small and grey, and italic only on the
    // loose count field.
    after += 8;
    QFont small = font;
    small.setPixelSize(13);
    small.setWeight(QFont::Normal);
    small.setItalic(field_ == OpdFocus::count);
    painter.setFont(small);
    painter.setPen(AppColors::grey);
    painter.drawText(
        QRect(after, 0, width() - after - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, suffix_);
}

void OpdValueField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The second press of a double tap is part of the double tap, not a tap of its own.
    const auto interval
        = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A press within the system double-click interval of a recorded first press is the second
    // press; clearing firstPressAt_ then makes a third press count as a new first one.
    const bool second = firstPressAt_ && event->timestamp() - *firstPressAt_ <= interval;
    firstPressAt_ = second ? std::nullopt : std::optional<quint64>(event->timestamp());
    if (second) {
        return;
    }
    // The selection is remembered before the tap chooses the field, which unselects it, so the
    // double tap can act on the old value.
    selectedBeforeTap_ = isSelectedText();
    if (onTap) {
        const auto action = onTap;
        action();
    }
}

void OpdValueField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double tap gets the selection recorded at its first press, not the current one.
    if (event->button() == Qt::LeftButton && onDoubleTap) {
        const auto action = onDoubleTap;
        action(selectedBeforeTap_);
    }
}

void OpdValueField::timerEvent(QTimerEvent* event)
{
    // Only the blink timer toggles the cursor; any other timer is ignored.
    if (event->timerId() == blinkTimer_) {
        cursorOn_ = !cursorOn_;
        update();
    }
}

} // namespace zorv
