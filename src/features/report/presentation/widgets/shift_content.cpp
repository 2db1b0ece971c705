/*
 * Shows the shift's figures as 17 fixed label and value rows with dividers between groups. The
 * constructor builds the rows once. render fills their texts from a state, and it runs again on
 * setFigures and on each language change, using the stored state.
 */
#include "features/report/presentation/widgets/shift_content.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"
#include "l10n/texts/report.h"
#include "utils/format/num_extensions.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

namespace {

// To the hundredth when the amount has hundredths, as the receipt and the sell screen show
// money: the rows then add up to the totals under them.
QString reportMoney(std::int64_t hundredths)
{
    return QString::fromStdString(toSumWithHundredths(hundredths));
}

} // namespace

TextInRow::TextInRow(const QString& label, const QString& value, bool heading, QWidget* parent)
    : QWidget(parent)
{
    // Heading rows use weight 700 at size 20, and the others use 500 at 18.
    const TextParams labelStyle {.weight = heading ? 700 : 500, .size = heading ? 20.0 : 18.0};
    label_ = new AppBlackText(label, labelStyle);
    value_ = new AppBlackText(value, {.alignment = Qt::AlignRight, .weight = 600, .size = 18});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, vPx(6), 0, vPx(6));
    // The label takes all the stretch, so the value keeps its natural width at the right end.
    row->addWidget(label_, 1);
    row->addWidget(value_, 0);
}

void TextInRow::setTexts(const QString& label, const QString& value)
{
    label_->setText(label);
    value_->setText(value);
}

QString TextInRow::label() const
{
    return label_->text();
}
QString TextInRow::value() const
{
    return value_->text();
}

ReportDivider::ReportDivider(QWidget* parent)
    : QWidget(parent)
{
    // A 2 high line painted in the primary colour.
    setFixedHeight(2);
}

void ReportDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::primary);
}

ShiftContent::ShiftContent(const ReportState& s, QWidget* parent)
    : QWidget(parent)
    , state_(s)
{
    setObjectName(QStringLiteral("ShiftContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Which rows are headings, and where the dividers stand: fixed, so the rows are made once
    // and only their texts follow the figures and the language.
    constexpr bool kHeading[17]
        = {false, true, false, false, false, false, false, false, false, true};
    for (int number = 1; number <= 17; ++number) {
        // The dividers stand before rows 2, 11 and 14. The divider before 14 sets the rows by
        // payment method apart from the sales rows.
        if (number == 2 || number == 11 || number == 14) {
            column->addWidget(new ReportDivider);
        }
        auto* row = new TextInRow({}, {}, kHeading[number - 1]);
        // Names run from reportRow_1 to reportRow_17, the same numbering as the texts in render
        // plus one.
        row->setObjectName(QStringLiteral("reportRow_%1").arg(number));
        rows_.push_back(row);
        column->addWidget(row);
    }
    // Because render reads state_, a language change redraws the last figures in the new language.
    followLanguage(this, [this] { render(state_); });
}

void ShiftContent::setFigures(const ReportState& state)
{
    // The state is stored before rendering, so later language changes show these figures.
    state_ = state;
    render(state_);
}

void ShiftContent::render(const ReportState& s)
{
    // The order of rows here must match rows_ and kHeading. Row 1 carries the opener in its label
    // and has no value. Expected cash is start plus cash less change, for example 100000 + 50000 -
    // 2000 = 148000 hundredths.
    const QString texts[17][2] = {
        {localized(texts::kOpenedBy) + QStringLiteral(": ") + s.openedBy, {}},
        {localized(texts::kCashInDrawer), {}},
        {localized(texts::kCashAtShiftStart), reportMoney(s.startedAmount)},
        {localized(texts::kCashPayments), reportMoney(s.cashAmount)},
        {localized(texts::kCashRefunds), reportMoney(s.changeAmount)},
        {localized(texts::kCashIns), reportMoney(0)},
        {localized(texts::kCashOuts), reportMoney(0)},
        {localized(texts::kCollection), reportMoney(0)},
        {localized(texts::kExpectedCash), reportMoney(s.expectedCash())},
        {localized(texts::kTotalSales), {}},
        {localized(texts::kSales), reportMoney(s.totalAmount)},
        {localized(texts::kCashRefunds), reportMoney(s.changeAmount)},
        {localized(texts::kDiscounts), reportMoney(0)},
        {localized(texts::kInCash), reportMoney(s.cashAmount)},
        {localized(texts::kCardPlastic), reportMoney(s.cardAmount)},
        {localized(texts::kCashbackPayment), reportMoney(s.cashbackAmount)},
        {localized(texts::kDebt), reportMoney(0)},
    };
    // rows_ holds exactly the 17 rows made in the constructor, the same count as this array.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setTexts(texts[i][0], texts[i][1]);
    }
}

} // namespace zorv
