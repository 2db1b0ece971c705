#pragma once

#include <QWidget>

class QSvgRenderer;

namespace zorv {

// A vector picture turned about its centre by a number of turns (0.5 is half
// a turn), for the arrows that turn as a list opens.
class TurningIcon : public QWidget {
    Q_OBJECT
public:
    TurningIcon(const QString& asset, QSize size, QWidget* parent = nullptr);

    double turns() const { return turns_; }
    void setTurns(double turns);

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_;
    QSize size_;
    double turns_ = 0;
};

} // namespace zorv
