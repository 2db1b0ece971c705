#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace zorv {

class AppCustomTooltip;
class AppTap;

// The totals beside the payment button: "Summa", "Chegirmalar", "Ндс" and "Jami", and the blue
// "Tolov (F5)" button whose tooltip lists the reasons that stop payment.
class CalculationPart : public QWidget {
    Q_OBJECT
public:
    explicit CalculationPart(std::function<void()> onPay, QWidget* parent = nullptr);

    // The sum and the total in tiyin, shown to the hundredth as the receipt prints them
    // (toSumWithHundredths), so that they read as the rows above add up; the reasons in their
    // order.
    void setTotals(std::int64_t total, std::int64_t jami, const QStringList& reasons);

    QString totalText() const;
    QString jamiText() const;
    AppTap* payButton() const { return pay_; }
    // The tooltip around the button; null when nothing stops payment.
    AppCustomTooltip* tooltip() const { return reasons_.isEmpty() ? nullptr : tooltip_; }
    QString tooltipText() const;

private:
    std::function<void()> onPay_;
    QLabel* total_;
    QLabel* jami_;
    AppTap* pay_ = nullptr;
    AppCustomTooltip* tooltip_ = nullptr;
    QStringList reasons_;
    bool built_ = false;
};

// The reasons, each as its number from 1, ". " and its text, one per line.
QString numberedLines(const QStringList& texts);

} // namespace zorv
