/*
 * Draws a field label as two runs on one baseline: the text plus a blank in the label font, then
 * the mark in a fixed 14 px regular font. sizeHint and paintEvent measure the same two runs, so
 * the widget is exactly as wide as both advances together. Its height is the larger ascent plus
 * the larger descent. Each setter returns early on an unchanged value, and otherwise asks for new
 * geometry and a repaint.
 */
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorv {

MandatoryText::MandatoryText(
    const QString& text, bool mandatory, int weight, double size, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , mandatory_(mandatory)
    , labelFont_(appFont(size, weight))
    ,
    // The mark's slot keeps the toolkit's regular weight.
    markFont_(appFont(14, 400))
{
    // Fixed vertically, so the height always equals the one-line sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MandatoryText::setMandatory(bool mandatory)
{
    if (mandatory == mandatory_) {
        return;
    }
    mandatory_ = mandatory;
    updateGeometry();
    update();
}

void MandatoryText::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

QSize MandatoryText::sizeHint() const
{
    const QFontMetricsF label(labelFont_);
    const QFontMetricsF mark(markFont_);
    // A mark that is not mandatory is empty and adds no width.
    const double w = label.horizontalAdvance(this->label()) + mark.horizontalAdvance(this->mark());
    // For example, ascents 15 and 13 with descents 4 and 3 give a height of 15 + 4 = 19.
    const double ascent = std::max(label.ascent(), mark.ascent());
    const double descent = std::max(label.descent(), mark.descent());
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(ascent + descent))};
}

void MandatoryText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetricsF label(labelFont_);
    const QFontMetricsF mark(markFont_);
    // Both runs stand on one baseline.
    const double baseline = std::max(label.ascent(), mark.ascent());
    painter.setFont(labelFont_);
    painter.setPen(AppColors::black);
    painter.drawText(QPointF(0, baseline), this->label());
    painter.setFont(markFont_);
    painter.setPen(AppColors::red);
    // The mark starts where the label's advance, blank included, ends.
    painter.drawText(QPointF(label.horizontalAdvance(this->label()), baseline), this->mark());
}

} // namespace zorv
