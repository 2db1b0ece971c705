#pragma once

#include <QImage>
#include <QWidget>

namespace zorv {

// The program's logo ("assets/images/logo.png") at a width; its height follows
// the picture's proportions.
class LogoWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAsset = ":/assets/images/logo.png";

    explicit LogoWidget(double width, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double width_;
    QImage image_;
};

} // namespace zorv
