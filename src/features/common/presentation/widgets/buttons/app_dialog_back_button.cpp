/*
 * Paints a filled circle with a back arrow centred in it. Given a tap action, the circle is
 * wrapped in an AppTap; otherwise it is placed bare so presses pass to the surroundings. The
 * circle's fixed size is the rounded diameter.
 */
#include "features/common/presentation/widgets/buttons/app_dialog_back_button.h"

#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zorv {

namespace {

class Circle : public QWidget {
public:
    Circle(QColor background, QColor arrow)
        : background_(background)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new BackArrowIcon(arrow), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background_);
        // The ellipse fills the whole rect, which setDiameter keeps square, so it draws a circle.
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor background_;
};

} // namespace

AppDialogBackButton::AppDialogBackButton(AppDialogBackButtonParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , circle_(new Circle(params_.background, params_.arrow))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (params_.onTap) {
        tap_ = new AppTap(circle_, {.onTap = params_.onTap});
        layout->addWidget(tap_);
    } else {
        layout->addWidget(circle_);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDiameter(params_.size);
}

void AppDialogBackButton::setDiameter(double size)
{
    params_.size = size;
    // Rounds to whole pixels, e.g. 35.6 becomes 36, while params_ keeps the unrounded value that
    // diameter() returns.
    const int side = static_cast<int>(std::lround(size));
    circle_->setFixedSize(side, side);
}

} // namespace zorv
