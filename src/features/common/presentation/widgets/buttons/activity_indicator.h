#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zorv {

// A spinning activity indicator: twelve ticks around a circle of the radius,
// the brightest one turning once a second.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(QColor colour, double radius = 10, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    double radius() const { return radius_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor colour_;
    double radius_;
    double turn_ = 0; // 0 to 1
    QVariantAnimation* animation_;
};

} // namespace zorv
