/*
 * Builds the left half of the payment screen as one column: the remainder line, four summary
 * cells, the list head, the payment rows and three list buttons, and refreshes them from a
 * PaymentState. render sets every text on each call, but it rebuilds the rows only when the
 * payments or the selection differ from what it last showed, which shownPayments_ and
 * shownSelection_ record. Taps leave through the Actions callbacks: a row passes its index to
 * onChoose, and a list button passes its PaymentListButtonType to onListButton. rows(), listButton
 * and the text getters read back what the last render put on screen.
 */
#include "features/payment/presentation/widgets/left_of_payment.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/common/presentation/widgets/turning_icon.h"
#include "features/payment/presentation/widgets/payment_widgets_common.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/payment.h"
#include "utils/format/num_extensions.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

using namespace payment_ui;

namespace {

// Every amount of the screen is shown to the hundredth, as the order records it and its receipt
// and the reports show it: what the cashier is told to take or to hand back is what the sale
// keeps. A whole amount reads as before, "19 747"; one with a part of a unit "19 746.89".
QString sum(std::int64_t hundredths)
{
    // Takes the amount in hundredths, as the state's getters give it, and leaves the placing of
    // the point and the grouping to toSumWithHundredths.
    return QString::fromStdString(toSumWithHundredths(hundredths));
}

// One summary cell: a small label over a bold value.
QWidget* summaryCell(const TextPair& label, AppBlackText*& value)
{
    // value is an out-parameter: the cell writes the text widget it creates into the caller's
    // member (card_, paid_ and so on), so render can set that widget later. The label stays tied
    // to its TextPair through inLanguage.
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(4));
    column->addWidget(inLanguage(new AppText636C79({}, {.size = 14}), label));
    value = new AppBlackText(QString(), {.weight = 700, .size = 20});
    column->addWidget(value);
    return cell;
}

// The columns of the payment list, 52, 237 and 444 parts wide.
void putInColumns(QHBoxLayout* row, QWidget* number, QWidget* name, QWidget* amount)
{
    // The head and every row go through this one function, so their columns line up. The parts add
    // up to 733, so the number column gets about 52/733, or 7%, of the spare width.
    row->addWidget(number, 52);
    row->addWidget(name, 237);
    row->addWidget(amount, 444);
}

// Frames the icon in a rounded box of the given colour with 14 by 10 padding. The three list
// buttons use it: the grey-blue delete key and the two light arrow keys.
QWidget* iconBox(QWidget* icon, QColor colour)
{
    return new AppContainer(icon,
        {.colour = colour,
            .padding = QMargins(hPx(14), vPx(10), hPx(14), vPx(10)),
            .radius = 8,
            .alignment = Qt::AlignCenter});
}

} // namespace

// Builds the widgets top to bottom into one vertical layout. The text widgets start empty and get
// their text only from render.
LeftOfPayment::LeftOfPayment(Actions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("LeftOfPayment"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(16));

    // TopLeft
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    remainderLabel_ = new AppBlackText(QString(), {.weight = 600, .size = 24});
    remainderAmount_
        = new AppBlackText(QString(), {.alignment = Qt::AlignRight, .weight = 700, .size = 32});
    // The object name lets the amount be looked up by name; the label next to it has none.
    remainderAmount_->setObjectName(QStringLiteral("remainder"));
    topRow->addWidget(remainderLabel_);
    // The stretch pushes the amount to the right edge of the row, away from its label.
    topRow->addStretch(1);
    topRow->addWidget(remainderAmount_);
    column->addWidget(top);

    // SecondLayerOfLeft
    auto* summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    // Each cell gets stretch 1, so each takes a quarter of the row. On screen they run card, paid,
    // discount, to pay, and each cell stores its value widget in the member named here.
    summaryRow->addWidget(summaryCell(texts::kCard, card_), 1);
    summaryRow->addWidget(summaryCell(texts::kTotal, paid_), 1);
    summaryRow->addWidget(summaryCell(texts::kDiscount, discount_), 1);
    summaryRow->addWidget(summaryCell(texts::kToPay, total_), 1);
    column->addWidget(summary);

    // HeadOfPaymentList
    auto* head = new AppContainer(new QWidget,
        {.colour = AppColors::subtleFill,
            .padding = QMargins(hPx(12), vPx(10), hPx(12), vPx(10)),
            .radius = 6});
    // The layout goes on the inner QWidget that the container wraps, not on the container, so the
    // container's padding and colour frame the head.
    auto* headRow = new QHBoxLayout(head->child());
    headRow->setContentsMargins(0, 0, 0, 0);
    // The head labels use the same column split as the rows, so each label sits over its column.
    putInColumns(headRow, new AppText636C79(QStringLiteral("№"), {.alignment = Qt::AlignCenter}),
        inLanguage(new AppText636C79({}), texts::kPaymentType),
        inLanguage(new AppText636C79({}, {.alignment = Qt::AlignRight}), texts::kAmount));
    column->addWidget(head);

    // PaymentList
    auto* listBox = new QWidget;
    list_ = new QVBoxLayout(listBox);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(vPx(4));
    // The trailing stretch keeps the rows packed at the top. rebuildRows inserts each new row at
    // its own index, which is before this stretch, so the stretch stays last.
    list_->addStretch(1);
    // Stretch 1 gives the list all the spare height of the column, so the buttons stay at the
    // bottom.
    column->addWidget(listBox, 1);

    // PaymentListButtons
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto* cross = new PlainTextLabel(QStringLiteral("✕"));
    cross->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 700;")
                             .arg(AppColors::css(AppColors::white)));
    // Each list button only reports its type to onListButton; what delete, down and up do to the
    // state is left to the callback.
    delete_ = namedTap(iconBox(cross, AppColors::greyBlue), QStringLiteral("delete"),
        [this] { actions_.onListButton(PaymentListButtonType::delete_); });
    setAccessibleNames(delete_, texts::kDeletePayment);
    auto* downArrow
        = new TurningIcon(QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(24, 24));
    down_ = namedTap(iconBox(downArrow, AppColors::subtleFill), QStringLiteral("down"),
        [this] { actions_.onListButton(PaymentListButtonType::down); });
    setAccessibleNames(down_, texts::kNextPayment);
    auto* upArrow = new TurningIcon(QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(24, 24));
    // The same arrow asset as the down key, with setTurns(0.5), so the up key differs from it only
    // by its turning.
    upArrow->setTurns(0.5);
    up_ = namedTap(iconBox(upArrow, AppColors::subtleFill), QStringLiteral("up"),
        [this] { actions_.onListButton(PaymentListButtonType::up); });
    setAccessibleNames(up_, texts::kPreviousPayment);
    // The order is delete at the left, a stretch, then down and up at the right with a 12-unit gap
    // between them.
    buttonRow->addWidget(delete_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(down_);
    buttonRow->addSpacing(hPx(12));
    buttonRow->addWidget(up_);
    column->addWidget(buttons);
}

// Maps each enumerator to its widget from the constructor. A value outside the three cases falls
// through to nullptr.
AppTap* LeftOfPayment::listButton(PaymentListButtonType type) const
{
    switch (type) {
    case PaymentListButtonType::delete_:
        return delete_;
    case PaymentListButtonType::down:
        return down_;
    case PaymentListButtonType::up:
        return up_;
    }
    return nullptr;
}

// These getters return the current text of their widgets, so they are empty before the first
// render.
QString LeftOfPayment::remainderLabel() const
{
    return remainderLabel_->text();
}
QString LeftOfPayment::remainderAmount() const
{
    return remainderAmount_->text();
}
QString LeftOfPayment::cardValue() const
{
    return card_->text();
}
QString LeftOfPayment::paidValue() const
{
    return paid_->text();
}
QString LeftOfPayment::discountValue() const
{
    return discount_->text();
}
QString LeftOfPayment::totalValue() const
{
    return total_->text();
}

// Sets all six texts on every call. The rows also carry accessibility state, and they are touched
// only when the list or the selection changed.
void LeftOfPayment::render(const PaymentState& state)
{
    const std::int64_t mustPay = state.getMustPay();
    // Zero counts as remaining and only a negative amount counts as change due, so an exact
    // payment still reads as remaining.
    remainderLabel_->setText(
        mustPay >= 0 ? localized(texts::kRemaining) : localized(texts::kChangeDue));
    // With its minus sign when change is due; never "0" while the sale cannot be closed, since
    // a part of a unit left shows as it is ("0.64").
    remainderAmount_->setText(sum(mustPay));
    card_->setText(sum(state.getCardAmount()));
    const std::int64_t paid = state.getPaidAmount();
    // A paid amount of zero shows "_" instead of a number; any other amount, including a negative
    // one, goes through sum.
    paid_->setText(paid == 0 ? QStringLiteral("_") : sum(paid));
    // The discount cell gets the fixed text "0" on every render, whatever the state holds.
    discount_->setText(QStringLiteral("0"));
    total_->setText(sum(state.getTotalAmount()));
    // shownSelection_ starts at -2, so the first render always builds the rows. That holds even
    // with no payments and a selection of -1, since -2 differs from -1.
    if (state.payments != shownPayments_ || state.selectedPaymentIndex != shownSelection_)
        rebuildRows(state);
}

// Keeps rows_ and rowParts_ the same length as state.payments, then rewrites every row's texts,
// colour, names and selected flag from the state.
void LeftOfPayment::rebuildRows(const PaymentState& state)
{
    // The rows stay while the payments change: the row a cashier has just chosen is the same
    // object for a screen reader. Rows are added or taken off at the end only.
    const int count = static_cast<int>(state.payments.size());
    // rows_ and rowParts_ shrink together, so entry i of one always belongs to entry i of the
    // other.
    while (rows_.size() > count) {
        AppTap* row = rows_.takeLast();
        rowParts_.pop_back();
        // hide takes the row off screen at once, while deleteLater defers its destruction to the
        // event loop.
        row->hide();
        row->deleteLater(); // it may be the row being pressed
    }
    // Each new row is built once and then reused by later renders; only its texts and colour
    // change.
    while (rows_.size() < count) {
        auto* content = new AppContainer(new QWidget,
            {.colour = AppColors::white,
                .padding = QMargins(hPx(12), vPx(10), hPx(12), vPx(10)),
                .radius = 6});
        auto* line = new QHBoxLayout(content->child());
        line->setContentsMargins(0, 0, 0, 0);
        RowParts parts;
        parts.box = content;
        parts.number = new AppBlackText(QString(), {.alignment = Qt::AlignCenter});
        parts.name = new AppBlackText(QString(), {.weight = 600});
        parts.amount = new AppBlackText(QString(), {.alignment = Qt::AlignRight, .weight = 600});
        putInColumns(line, parts.number, parts.name, parts.amount);
        // The lambda keeps the index by value. Rows are only added or removed at the end, so a
        // row's index never changes and the captured index stays right.
        const int row = static_cast<int>(rows_.size());
        auto* tap = namedTap(content, QString(), [this, row] { actions_.onChoose(row); });
        // The accessible selected state reads the "selected" property at query time; the loop
        // below keeps that property current.
        setAccessibleRules(tap, {.role = QAccessible::ListItem, .selected = [tap] {
                                     return tap->property("selected").toBool();
                                 }});
        // Inserting at the row's index, rather than appending, keeps it above the trailing
        // stretch.
        list_->insertWidget(row, tap);
        rows_ << tap;
        rowParts_.push_back(parts);
    }
    // Every row is rewritten, not only the changed ones, and rows follow the iteration order of
    // state.payments.
    int index = 0;
    for (const auto& [type, amount] : state.payments) {
        const bool selected = index == state.selectedPaymentIndex;
        const QString name = QString::fromStdString(type.name);
        const QString amountText = sum(amount);
        // After the two loops above, rowParts_ holds exactly as many entries as the map, so the
        // index is always in range.
        RowParts& parts = rowParts_[static_cast<std::size_t>(index)];
        parts.box->setColour(selected ? AppColors::selectedRow : AppColors::white);
        parts.number->setText(QString::number(index + 1));
        parts.name->setText(name);
        parts.amount->setText(amountText);
        AppTap* tap = rows_[index];
        // The object name and the accessible name are both the type name, a space and the amount.
        // For example, a type "Karta" with 1974700 hundredths gives "Karta 19 747".
        tap->setObjectName(name + QStringLiteral(" ") + amountText);
        tap->setAccessibleName(name + QStringLiteral(" ") + amountText);
        // A new row has no property yet, and toBool on it gives false, which matches an unselected
        // row. The isValid test makes sure the property is still set and the event still sent once
        // for each new row.
        if (tap->property("selected").toBool() != selected
            || !tap->property("selected").isValid()) {
            tap->setProperty("selected", selected);
            // Only the selected flag is marked as changed, so assistive tools re-read just that
            // state of this row.
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(tap, changed);
            QAccessible::updateAccessibility(&event);
        }
        ++index;
    }
    // These values are kept for the next render's comparison; a later state with equal payments
    // and selection skips this method.
    shownPayments_ = state.payments;
    shownSelection_ = state.selectedPaymentIndex;
}

} // namespace zorv
