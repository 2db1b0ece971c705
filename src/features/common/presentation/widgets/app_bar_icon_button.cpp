/*
 * Builds the app-bar icon button as an AppTap around a private square face. The face fixes its
 * size to kSide, centres a 24 × 24 SVG icon and paints a rounded subtleFill square behind it. The
 * button itself only adds the icon path kept for iconPath, a fixed size policy and the accessible
 * name.
 */
#include "features/common/presentation/widgets/app_bar_icon_button.h"

#include "app/theme/app_colors.h"
#include "utils/image/to_image_extention.h"

#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr int kIconSide = 24;

class SquareFace : public QWidget {
public:
    explicit SquareFace(const QString& iconPath)
    {
        // kSide fixes both sides, so the face is the same square whatever the icon's own size.
        setFixedSize(AppBarIconButton::kSide, AppBarIconButton::kSide);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = ToImageExtention::toSvgAsset(iconPath);
        icon->setFixedSize(kIconSide, kIconSide);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::subtleFill);
        // Corners of radius 10 on the 48 square, and no border is drawn.
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

AppBarIconButton::AppBarIconButton(
    const QString& iconPath, Action onTap, const QString& accessibleName, QWidget* parent)
    : AppTap(new SquareFace(iconPath), {.onTap = std::move(onTap)}, parent)
    , iconPath_(iconPath)
{
    // A fixed policy keeps layouts from stretching the button beyond its face.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(accessibleName);
}

} // namespace zorv
