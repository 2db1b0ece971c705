#pragma once

#include <QWidget>

namespace zorv {

// The first-download page's circular progress ring, filled to a fraction from 0 to 1.
class SyncProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit SyncProgressRing(int diameter, QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
    double value_ = 0;
};

} // namespace zorv
