#include "features/report/presentation/widgets/shift_content.h"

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

QString grouped(std::int64_t value)
{
    return QString::fromStdString(thousandsSeparated(value));
}

} // namespace

TextInRow::TextInRow(const QString& label, const QString& value, bool heading, QWidget* parent)
    : QWidget(parent)
{
    const TextParams labelStyle {.weight = heading ? 700 : 500, .size = heading ? 20.0 : 18.0};
    label_ = new AppBlackText(label, labelStyle);
    value_ = new AppBlackText(value, {.alignment = Qt::AlignRight, .weight = 600, .size = 18});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, vPx(6), 0, vPx(6));
    row->addWidget(label_, 1);
    row->addWidget(value_, 0);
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
    setFixedHeight(2);
}

void ReportDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::primary);
}

ShiftContent::ShiftContent(const ReportState& s, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ShiftContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto add = [&](const QString& label, const QString& value, bool heading = false) {
        auto* row = new TextInRow(label, value, heading);
        row->setObjectName(QStringLiteral("reportRow_%1").arg(rows_.size() + 1));
        rows_.push_back(row);
        column->addWidget(row);
    };
    auto divider = [&] { column->addWidget(new ReportDivider); };

    add(localized(texts::kOpenedBy) + QStringLiteral(": ") + s.openedBy, {});
    divider();
    add(localized(texts::kCashInDrawer), {}, true);
    add(localized(texts::kCashAtShiftStart), grouped(s.startedAmount));
    add(localized(texts::kCashPayments), grouped(s.cashAmount));
    add(localized(texts::kCashRefunds), grouped(s.changeAmount));
    add(localized(texts::kCashIns), grouped(0));
    add(localized(texts::kCashOuts), grouped(0));
    add(localized(texts::kCollection), grouped(0));
    add(localized(texts::kExpectedCash), grouped(s.expectedCash()));
    add(localized(texts::kTotalSales), {}, true);
    divider();
    add(localized(texts::kSales), grouped(s.totalAmount));
    add(localized(texts::kCashRefunds), grouped(s.changeAmount));
    add(localized(texts::kDiscounts), grouped(0));
    divider();
    add(localized(texts::kInCash), grouped(s.cashAmount));
    add(localized(texts::kCardPlastic), grouped(s.cardAmount));
    add(localized(texts::kCashbackPayment), grouped(s.cashbackAmount));
    add(localized(texts::kDebt), grouped(0));
}

} // namespace zorv
