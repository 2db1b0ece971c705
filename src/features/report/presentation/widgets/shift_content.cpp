#include "features/report/presentation/widgets/shift_content.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/app_localizations.h"
#include "utils/format/num_extensions.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

namespace {

QString grouped(std::int64_t value) { return QString::fromStdString(thousandsSeparated(value)); }

} // namespace

TextInRow::TextInRow(const QString& label, const QString& value, bool heading, QWidget* parent)
    : QWidget(parent)
{
    const TextParams labelStyle{.weight = heading ? 700 : 500, .size = heading ? 20.0 : 18.0};
    label_ = new AppBlackText(label, labelStyle);
    value_ = new AppBlackText(value, {.alignment = Qt::AlignRight, .weight = 600, .size = 18});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, vPx(6), 0, vPx(6));
    row->addWidget(label_, 1);
    row->addWidget(value_, 0);
}

QString TextInRow::label() const { return label_->text(); }
QString TextInRow::value() const { return value_->text(); }

ReportDivider::ReportDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(2); }

void ReportDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::primary);
}

ShiftContent::ShiftContent(const ReportState& s, QWidget* parent) : QWidget(parent)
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

    add(tr2("Tomonidan ochilgan", "Открыт") + QStringLiteral(": ") + s.openedBy, {});
    divider();
    add(tr2("Kassada naqd pul", "Наличные в кассе"), {}, true);
    add(tr2("Smena boshida naqd pul", "Наличные на начало смены"), grouped(s.startedAmount));
    add(tr2("Naqd to'lovlar", "Оплаты наличными"), grouped(s.cashAmount));
    add(tr2("Naqd pulda qaytimlar", "Возврат наличными"), grouped(s.changeAmount));
    add(tr2("Kirimlar", "Внесения"), grouped(0));
    add(tr2("Chiqimlar", "Изъятия"), grouped(0));
    add(tr2("Inkassatsiya", "Инкассация"), grouped(0));
    add(tr2("Kutilayotgan pul miqdori", "Ожидаемая сумма наличных"), grouped(s.expectedCash()));
    add(tr2("Jami sotuvlar", "Итог продаж"), {}, true);
    divider();
    add(tr2("Savdolar", "Продажи"), grouped(s.totalAmount));
    add(tr2("Naqd pulda qaytimlar", "Возврат наличными"), grouped(s.changeAmount));
    add(tr2("Chegirmalar", "Скидки"), grouped(0));
    divider();
    add(tr2("Naqd pulda", "Наличными"), grouped(s.cashAmount));
    add(tr2("Plastik", "Пластик"), grouped(s.cardAmount));
    add(tr2("Keshbek to'lov", "Кешбек оплата"), grouped(s.cashbackAmount));
    add(tr2("Qarz", "Долг"), grouped(0));
}

} // namespace zorv
