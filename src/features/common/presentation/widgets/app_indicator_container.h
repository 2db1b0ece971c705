#pragma once

#include <QWidget>

namespace zorv {

// The grab handle of a bottom sheet: a bar 36 × 5 in AppColors::sheetHandle, corner radius 2.5.
class AppIndicatorContainer : public QWidget {
    Q_OBJECT
public:
    explicit AppIndicatorContainer(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorv
