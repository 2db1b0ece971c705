/*
 * Builds the totals panel beside the payment button. Four labelled rows show the amount,
 * discounts, VAT and total; only the amount and total change, while discounts and VAT stay at "0".
 * The button is a painted F5Face inside an AppTap, and an AppCustomTooltip wraps it; both are
 * created once in the constructor. setTotals rewrites both amounts on every call but replaces the
 * tooltip's parameters only on the first call or when the reasons differ. numberedLines formats
 * the reasons for both the bubble and tooltipText.
 */
#include "features/sell/presentation/widgets/calculation_part.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/sell/presentation/widgets/sell_tooltips.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"
#include "utils/format/num_extensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zorv {

namespace {

class F5Face : public QWidget {
public:
    // 150 by 168 is also the tooltip's fixed size, so the wrapper and the face match exactly.
    F5Face() { setFixedSize(150, 168); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::primary);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        QFont f = font();
        f.setPixelSize(22);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(AppColors::white);
        // The localized payment word and "(F5)" are drawn centred on two lines over the rounded
        // primary-coloured rectangle.
        p.drawText(rect(), Qt::AlignCenter, localized(texts::kPayment) + QStringLiteral("\n(F5)"));
    }
};

// The large variant (24px, bold) is used only for the total; the others use 16px, and all are
// right-aligned so the figures line up.
QLabel* amountLabel(bool large)
{
    auto* l = new PlainTextLabel;
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet((large ? QStringLiteral("font-size: 24px; font-weight: 700; color: %1;")
                            : QStringLiteral("font-size: 16px; font-weight: 600; color: %1;"))
                         .arg(AppColors::css(AppColors::dark)));
    return l;
}

QWidget* textRow(const TextPair& title, QLabel* amount, bool large)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* text = new PlainTextLabel;
    // The title is applied through followLanguage from its TextPair rather than set once as a
    // fixed string.
    followLanguage(text, [text, title] { text->setText(localized(title)); });
    text->setStyleSheet(large ? QStringLiteral("font-size: 22px; font-weight: 700; color: %1;")
                                    .arg(AppColors::css(AppColors::dark))
                              : QStringLiteral("font-size: 15px; color: %1;")
                                    .arg(AppColors::css(AppColors::greyBlue)));
    layout->addWidget(text);
    // Stretch factor 1 gives the amount label the spare width, which pushes the right-aligned
    // figures against the row's right edge.
    layout->addWidget(amount, 1);
    return row;
}

AppCustomTooltip::Params reasonsTooltipParams(const QStringList& reasons)
{
    // For {"A", "B"} the message is "1. A\n2. B"; an empty list would produce an empty message, so
    // the clear below makes sure no bubble appears.
    AppCustomTooltip::Params params = warningTooltipParams(numberedLines(reasons));
    if (reasons.isEmpty()) {
        params.richMessage.clear(); // nothing stops payment: no bubble
    }
    return params;
}

} // namespace

// Example: {"No client", "Empty basket"} gives "1. No client\n2. Empty basket"; an empty list
// gives an empty string.
QString numberedLines(const QStringList& texts)
{
    QStringList lines;
    for (int i = 0; i < texts.size(); ++i) {
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(texts[i]);
    }
    return lines.join(QLatin1Char('\n'));
}

CalculationPart::CalculationPart(std::function<void()> onPay, QWidget* parent)
    : QWidget(parent)
    , onPay_(std::move(onPay))
    , total_(amountLabel(false))
    , jami_(amountLabel(true))
{
    setObjectName(QStringLiteral("CalculationPart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* discounts = amountLabel(false);
    discounts->setText(QStringLiteral("0"));
    auto* vat = amountLabel(false);
    vat->setText(QStringLiteral("0"));
    column->addWidget(textRow(texts::kAmount, total_, false));
    column->addWidget(new AppDottedDivider);
    column->addWidget(textRow(texts::kDiscounts, discounts, false));
    column->addWidget(new AppDottedDivider);
    column->addWidget(textRow(texts::kVat, vat, false));
    column->addWidget(new AppDottedDivider);
    column->addWidget(textRow(texts::kTotal, jami_, true));
    row->addLayout(column, 1);
    // The button and its tooltip are built once: the cashier's screen reader keeps the same
    // object while the reasons come and go.
    QPointer<CalculationPart> self(this);
    // The QPointer stops the tap from reaching a destroyed part, and the local copy of onPay_
    // keeps the callable alive even if the call replaces onPay_ or deletes the part.
    pay_ = new AppTap(new F5Face, {.onTap = [self] {
        if (self && self->onPay_) {
            const auto pay = self->onPay_;
            pay();
        }
    }});
    pay_->setObjectName(QStringLiteral("F5Button"));
    // The accessible name keeps the same words on one line, " (F5)" included, so the F5 shortcut
    // is also announced.
    followLanguage(pay_, [pay = pay_] {
        pay->setAccessibleName(localized(texts::kPayment) + QStringLiteral(" (F5)"));
    });
    // The tooltip starts with no reasons, so it shows no bubble until setTotals supplies some.
    tooltip_ = new AppCustomTooltip(reasonsTooltipParams({}), pay_);
    tooltip_->setObjectName(QStringLiteral("WarningTooltip"));
    tooltip_->setFixedSize(150, 168);
    row->addWidget(tooltip_);
    // The first call always passes the built_ check, so the labels get formatted zeros and the
    // tooltip gets its parameters even when there are no reasons.
    setTotals(0, 0, {});
}

void CalculationPart::setTotals(std::int64_t total, std::int64_t jami, const QStringList& reasons)
{
    total_->setText(QString::fromStdString(toSumWithHundredths(total)));
    jami_->setText(QString::fromStdString(toSumWithHundredths(jami)));
    // Repeated calls with the same reasons only rewrite the two amounts; the tooltip is left
    // alone, so the same object stays in place.
    if (!built_ || reasons != reasons_) {
        built_ = true;
        reasons_ = reasons;
        tooltip_->setParams(reasonsTooltipParams(reasons));
    }
}

QString CalculationPart::totalText() const
{
    return total_->text();
}

QString CalculationPart::jamiText() const
{
    return jami_->text();
}

QString CalculationPart::tooltipText() const
{
    // This is empty exactly when tooltip() returns null, meaning nothing stops payment.
    return reasons_.isEmpty() ? QString() : numberedLines(reasons_);
}

} // namespace zorv
