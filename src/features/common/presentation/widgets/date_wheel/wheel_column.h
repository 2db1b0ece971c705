#pragma once

#include "l10n/text_pair.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zorv {

// One wheel of the date wheel: the whole numbers from `first` to `last`, each shown by its
// label on a drum. It is turned by dragging (one row for each row height dragged; a tap on a
// row turns to it), by the mouse wheel and by the arrow keys (one row a notch or a key), and it
// always comes to rest on a whole row. Rows after `latest` are drawn faded and the wheel never
// rests on them: let go past `latest`, it turns back to it. Each time it comes to rest on
// another row than the one it rested on before, `stopped` tells that row.
class WheelColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kVisibleRows = 5;
    static constexpr int kSettleMs = 180;

    struct Params {
        int first = 0;
        int last = 0;
        int value = 0;
        std::function<QString(int)> label = {};
        TextPair name = {"", ""}; // what the accessibility layer calls the wheel
        int width = 100;
    };

    explicit WheelColumn(Params params, QWidget* parent = nullptr);

    int first() const { return first_; }
    int last() const { return last_; }
    int latest() const { return latest_; }
    // The row it rests at, or turns to.
    int value() const { return value_; }
    // The row under the middle of the wheel, between two rows while it turns.
    double position() const { return position_; }
    bool isTurning() const;
    QString label(int row) const;
    QString name() const;

    // The rows it may show; the ones it may rest on end at `latest` too. A wheel resting past
    // the new end turns back to it.
    void setRange(int first, int last);
    void setLatest(int latest);
    // Turns to the row, kept among the rows it may rest on.
    void turnTo(int row);
    // Turns by a number of rows (positive: later ones), from the row it turns to.
    void step(int rows);

signals:
    void stopped(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int restingEnd() const;
    void settleAt(int row);
    void setPosition(double position);
    void rest();

    Params params_;
    int first_;
    int last_;
    int latest_;
    int value_;
    int rested_;
    double position_;
    bool dragging_ = false;
    bool dragMoved_ = false;
    double dragStartY_ = 0;
    double dragStartPosition_ = 0;
    int wheelDelta_ = 0;
    QVariantAnimation* settle_;
};

// Makes the wheels known to the accessibility layer; the first wheel made calls it.
void installWheelColumnAccessible();

} // namespace zorv
