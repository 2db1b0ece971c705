#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>

namespace zorv {

class WheelColumn;

// The date wheel of the date sheet: three wheels, day, month and year, side by side over a
// band that marks the chosen row. It starts at `start` and allows no date after `latest`: the
// year wheel ends at latest's year; in that year the months after latest's month, and in that
// month the days after its day, are faded and cannot be chosen, and a wheel left past them
// turns back. The day wheel holds the days of the chosen month. Each time the wheels come to
// rest on another date, the change action gets it, at 00:00 local time.
class AppDateWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1900;

    AppDateWheel(QDate start, QDate latest, std::function<void(const QDateTime&)> onChanged,
        QWidget* parent = nullptr);

    // The date the wheels rest at, or turn to.
    QDate date() const;
    QDate latest() const { return latest_; }
    WheelColumn* dayWheel() const { return day_; }
    WheelColumn* monthWheel() const { return month_; }
    WheelColumn* yearWheel() const { return year_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void keepWithinLatest();
    void wheelStopped();

    QDate latest_;
    std::function<void(const QDateTime&)> onChanged_;
    QDate told_;
    WheelColumn* day_;
    WheelColumn* month_;
    WheelColumn* year_;
};

} // namespace zorv
