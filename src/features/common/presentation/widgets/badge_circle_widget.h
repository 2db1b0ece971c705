#pragma once

#include <QWidget>

namespace zorv {

// A green circle 20 × 20 with a soft shadow holding a number in white at the
// surrounding text size, shrunk to fit when it is larger.
class BadgeCircleWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 20;

    explicit BadgeCircleWidget(int number, QWidget* parent = nullptr);
    void setNumber(int number);
    int number() const { return number_; }
    // The scale the number is drawn at: 1, or less when it would not fit.
    double textScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
};

} // namespace zorv
