#pragma once

#include <QWidget>

namespace zorv {

// The information mark of the standard dialogs: a blue circle 95 × 95 with a
// white "i" of a dot 9 × 9, a gap of V(9) and a bar 9 × 35.
class AppInfoCircle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 95;

    explicit AppInfoCircle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorv
