/*
 * Builds the close button as an AppTap wrapped around a private face widget that paints it. The
 * face keeps its own copy of the parameters and draws a rounded box in the colour, then two
 * rounded bars turned 45° and 135° about the centre to form the ×. The button keeps a second copy
 * for params().
 */
#include "features/common/presentation/widgets/buttons/cancel_button.h"

#include <QPainter>

#include <numbers>

namespace zorv {

namespace {

class CancelFace : public QWidget {
public:
    explicit CancelFace(const CancelButtonParams& params)
        : params_(params)
    {
        setFixedSize(CancelButton::kSide, CancelButton::kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(params_.colour);
        painter.drawRoundedRect(QRectF(rect()), params_.radius, params_.radius);
        painter.setBrush(params_.barColour);
        painter.translate(width() / 2.0, height() / 2.0);
        // Each bar is centred on the origin: barLength long (12 by default, so from -6 to 6) and
        // 1.5 thick, so both turns cross at the box's centre.
        const QRectF bar(-params_.barLength / 2, -0.75, params_.barLength, 1.5);
        for (double turn : {std::numbers::pi / 4, 3 * std::numbers::pi / 4}) {
            // save and restore keep the second turn from adding to the first, which would give
            // 180° instead of 135°.
            painter.save();
            painter.rotate(turn * 180 / std::numbers::pi);
            painter.drawRoundedRect(bar, 0.75, 0.75);
            painter.restore();
        }
    }

private:
    CancelButtonParams params_;
};

} // namespace

// The base and its face are built from params before params_ takes it by move, because the base
// class is initialised first.
CancelButton::CancelButton(CancelButtonParams params, QWidget* parent)
    : AppTap(new CancelFace(params), {.onTap = params.onTap}, parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace zorv
