#pragma once

#include "app/theme/app_colors.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace zorv {

// The theme's raised button (full width, V(52) high, corner radius 5, a white
// label 16 w500) in AppColors::greyBlue. Without a press action it shows the
// theme's disabled colours (label AppColors::grey on AppColors::disabled) and ignores the
// mouse.
class AppSecondaryButton : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static inline const QRgb kColour = AppColors::greyBlue.rgba();

    AppSecondaryButton(Action onPressed, const QString& label, QWidget* parent = nullptr);

    void setOnPressed(Action onPressed);
    void setLabel(const QString& label);
    const QString& label() const { return label_; }
    bool isActive() const { return static_cast<bool>(onPressed_); }
    // What a completed press does: runs the press action, when there is one.
    void press();
    QColor background() const;
    QColor labelColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Action onPressed_;
    QString label_;
    bool down_ = false;
};

} // namespace zorv
