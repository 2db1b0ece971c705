#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace zorv {

class AppDateWheel;

// The bottom sheet with a date wheel: white, across the full width, 263 high,
// its top corners rounded. The wheel starts at 1 January 2000, 00:00 local
// time, every time a sheet is made, allows no date after the moment the sheet
// was made at, and hands each date it comes to rest on to the change action.
// Its user shows it as a modal bottom sheet.
class AppDatePickerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 263;
    static constexpr int kCornerRadius = 20;

    explicit AppDatePickerSheet(
        std::function<void(const QDateTime&)> onChanged, QWidget* parent = nullptr);

    AppDateWheel* wheel() const { return wheel_; }
    // The date the wheel starts at.
    QDateTime startDate() const { return date_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime date_;
    AppDateWheel* wheel_;
};

} // namespace zorv
