/*
 * Builds the plus and minus buttons as an AppTap around a private face that paints the sign. The
 * face is fixed at kSide square. In the dark colour about its centre, it draws a horizontal
 * rounded bar kSign long and 2 thick, and for plus an upright bar of the same size.
 */
#include "features/common/presentation/widgets/buttons/increment_decrement_button.h"

#include "app/theme/app_colors.h"

#include <QPainter>

namespace zorv {

namespace {

class SignFace : public QWidget {
public:
    explicit SignFace(bool plus)
        : plus_(plus)
    {
        setFixedSize(IncrementDecrementButton::kSide, IncrementDecrementButton::kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::dark);
        const double half = IncrementDecrementButton::kSign / 2.0;
        const double thick = 2;
        painter.translate(width() / 2.0, height() / 2.0);
        // With kSign 16, half is 8: the bar spans -8 to 8 across and -1 to 1 down. A corner radius
        // of 1, half the thickness, rounds its ends.
        painter.drawRoundedRect(QRectF(-half, -thick / 2, 2 * half, thick), 1, 1);
        if (plus_) {
            painter.drawRoundedRect(QRectF(-thick / 2, -half, thick, 2 * half), 1, 1);
        }
    }

private:
    bool plus_;
};

} // namespace

IncrementDecrementButton::IncrementDecrementButton(Action onTap, bool plus, QWidget* parent)
    : AppTap(new SignFace(plus), {.onTap = std::move(onTap)}, parent)
    , plus_(plus)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The face draws no text, so the accessible name gives the sign. Minus uses the minus sign
    // character, not a hyphen.
    setAccessibleName(plus ? QStringLiteral("+") : QStringLiteral("−"));
}

} // namespace zorv
