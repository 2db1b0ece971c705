/*
 * Draws the check box by hand and builds the check-list tile that pairs it with a title. The box
 * ignores the mouse and repaints only when its state changes. The tile rebuilds its title widget
 * in one of two text styles each time it is set.
 */
#include "features/common/presentation/widgets/app_check_box.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace zorv {

AppCheckBox::AppCheckBox(bool checked, QWidget* parent)
    : QWidget(parent)
    , checked_(checked)
    , tick_(new QSvgRenderer(QStringLiteral(":/assets/icons/check_circle.svg"), this))
{
    setFixedSize(16, 16);
    // Mouse events pass through to whatever wraps the box, such as a tap row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppCheckBox::setChecked(bool checked)
{
    // No repaint is made when the state does not change.
    if (checked_ == checked)
        return;
    checked_ = checked;
    update();
}

void AppCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 4, 4);
    if (checked_) {
        painter.fillPath(box, AppColors::primary);
        // The tick is drawn centred at its SVG default size. A 12 × 12 tick lands at (2, 2) in the
        // 16 square.
        const QSizeF tick = tick_->defaultSize();
        tick_->render(&painter,
            QRectF((width() - tick.width()) / 2, (height() - tick.height()) / 2, tick.width(),
                tick.height()));
        return;
    }
    painter.fillPath(box, AppColors::white);
    painter.setPen(QPen(AppColors::outline, 1));
    // The 1-pixel border is inset by half a pixel with radius 3.5, so the stroke lies inside the
    // square and follows the fill's radius of 4.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
}

AppCheckListTile::AppCheckListTile(bool checked, const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , checkBox_(new AppCheckBox(checked))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(hPx(16), vPx(10), hPx(16), vPx(10));
    row->addWidget(checkBox_, 0, Qt::AlignVCenter);
    // This builds the first title, since the constructor adds only the box. titleText_ is still
    // null then, and deleting null does nothing.
    setChecked(checked);
}

void AppCheckListTile::setChecked(bool checked)
{
    checkBox_->setChecked(checked);
    // The layout is the QHBoxLayout the constructor made, so the cast holds.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Deleting the old title also takes it out of the layout before the new one goes in.
    delete titleText_;
    if (checked)
        titleText_ = new AppBlackText(title_);
    else
        titleText_ = new AppText636C79(title_);
    // Index 0 puts the title in front of the box. Stretch 1 gives it the spare width and pushes
    // the box to the far end.
    row->insertWidget(0, titleText_, 1, Qt::AlignVCenter);
}

} // namespace zorv
