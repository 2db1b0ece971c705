#pragma once

#include "app/theme/app_colors.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace zorv {

struct AppBorder {
    QColor colour;
    double width = 1;
};

struct AppContainerParams {
    QColor colour = AppColors::white;
    QMargins margin = {}; // outer spacing
    QMargins padding = QMargins(32, 32, 32, 32); // inner spacing
    double radius = 0;
    std::optional<int> width = {};
    std::optional<int> height = {};
    std::optional<Qt::Alignment> alignment = {};
    std::optional<AppBorder> border = {};
};

// A decorated box: colour, border and rounded corners around a child, with
// outer and inner spacing. The width and height, when given, are the
// decorated box's (inner spacing included, outer spacing not).
class AppContainer : public QWidget {
    Q_OBJECT
public:
    using Params = AppContainerParams;

    // Takes ownership of the child, which may be null.
    explicit AppContainer(QWidget* child, Params params = {}, QWidget* parent = nullptr);
    // The same with its default parameters (white, inner spacing 32).
    explicit AppContainer(QWidget* child, QWidget* parent)
        : AppContainer(child, Params {}, parent)
    { }

    QWidget* child() const { return child_; }
    const Params& params() const { return params_; }
    void setColour(QColor colour);
    // The decorated box, in this widget's coordinates.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    Params params_;
};

} // namespace zorv
