#pragma once

#include "app/theme/app_colors.h"

// Thin lines between parts of a screen.

#include <QColor>
#include <QWidget>

namespace zorv {

// A horizontal line 1 thick across the full width.
class AppDivider : public QWidget {
    Q_OBJECT
public:
    explicit AppDivider(QColor colour = AppColors::border, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// A vertical line 1 thick over the full height, in AppColors::border.
class AppVerticalDivider : public QWidget {
    Q_OBJECT
public:
    explicit AppVerticalDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A strip 1 high across the full width holding 70 dashes, each 5 wide with a
// gap of H(5) between neighbours; what does not fit is cut off at the end.
class AppDottedDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDashes = 70;
    static constexpr int kDashWidth = 5;

    explicit AppDottedDivider(QColor colour = AppColors::border, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    // How many dashes show, whole or cut, at the current width.
    int visibleDashes() const;
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pitch() const;

    QColor colour_;
};

} // namespace zorv
