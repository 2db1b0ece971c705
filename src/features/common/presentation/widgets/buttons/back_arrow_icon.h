#pragma once

#include <QColor>
#include <QWidget>

namespace zorv {

// A left-pointing arrow (shaft and head) drawn in a square of the size.
class BackArrowIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 24;

    explicit BackArrowIcon(QColor colour, int size = kDefaultSize, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int size_;
};

} // namespace zorv
