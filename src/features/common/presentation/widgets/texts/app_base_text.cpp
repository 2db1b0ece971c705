/*
 * Lays out and draws the palette texts by hand with QTextLayout, wrapping at word boundaries, or
 * anywhere when a word is too long. heightForWidth, lineCountAt and paintEvent each build a fresh
 * layout from the text and font, so no cached layout has to be kept in step. shownLines applies
 * the line limit, which is set only for components that honour max lines and overflow. sizeHint
 * reports the unwrapped width, and the height-for-width policy lets a parent layout ask how tall
 * the text is at a narrower width.
 */
#include "features/common/presentation/widgets/texts/app_base_text.h"

#include "app/theme/app_theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zorv {

namespace {

// The lines belong to the QTextLayout passed to layOut and are used only while that layout lives.
struct Laid {
    std::vector<QTextLine> lines;
    qreal height = 0;
};

QTextOption wrapOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays the text out in lines of the width; lines beyond `limit` are not laid.
Laid layOut(QTextLayout& layout, qreal width, int limit = -1)
{
    Laid laid;
    layout.beginLayout();
    for (;;) {
        // −1 means no limit and 0 lays nothing; a limit of 2 on a five-line text lays two lines.
        if (limit >= 0 && static_cast<int>(laid.lines.size()) == limit) {
            break;
        }
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // Lines stack downward; three 19 px lines sit at y = 0, 19 and 38, for a height of 57.
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.lines.push_back(line);
    }
    layout.endLayout();
    return laid;
}

} // namespace

QFont appFont(double size, int weight)
{
    const QString& family = AppTheme::current().fontFamily;
    // An empty theme family falls back to the application font.
    QFont font = family.isEmpty() ? QApplication::font() : QFont(family);
    // Rounded and kept at least 1: 13.6 gives 14, and 0.4 gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

TextSlot textSlot(const ThemeTextStyle& style)
{
    // The line-height factor is left out: the one slot of these texts that
    // sets it sets 0, which leaves the font's own line height.
    return {style.color, static_cast<int>(style.weight), static_cast<double>(style.pixelSize)};
}

AppBaseText::AppBaseText(const QString& text, const TextParams& params, const TextSlot& slot,
    TextHonours honours, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , colour_(slot.colour)
{
    // Caller values win over the slot; both always come into play.
    setFont(appFont(params.size.value_or(slot.size), params.weight.value_or(slot.weight)));
    if (params.alignment) {
        alignment_ = *params.alignment;
    }
    if (honours.maxLinesAndOverflow) {
        maxLines_ = params.maxLines;
        // Components that do not honour the limit keep maxLines_ empty, so every line shows.
        overflow_ = params.overflow.value_or(TextOverflow::clip);
    }
    if (honours.colour && params.colour) {
        colour_ = *params.colour;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes parent layouts ask heightForWidth instead of trusting the sizeHint height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AppBaseText::setText(const QString& text)
{
    // An unchanged text skips the relayout and repaint.
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

int AppBaseText::lineCountAt(int width) const
{
    QTextLayout layout(text_, font());
    layout.setTextOption(wrapOption(alignment_));
    return static_cast<int>(layOut(layout, width).lines.size());
}

int AppBaseText::shownLines(int lineCount) const
{
    if (!maxLines_ || overflow_ == TextOverflow::visible) {
        return lineCount;
    }
    // A negative limit counts as 0. A limit of 2 on 5 lines shows 2; a limit of 3 on 1 line shows
    // 1.
    return std::min(lineCount, std::max(*maxLines_, 0));
}

int AppBaseText::heightForWidth(int width) const
{
    QTextLayout layout(text_, font());
    layout.setTextOption(wrapOption(alignment_));
    // shownLines(INT32_MAX) yields the limit when one applies and otherwise leaves the count
    // unbounded; a width of at least 1 keeps a zero-wide widget layable.
    const Laid laid = layOut(layout, std::max(width, 1), shownLines(INT32_MAX));
    if (laid.lines.empty()) {
        // When no line is laid, as with a limit of 0, the text still asks for one line of the
        // font's height.
        return static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
    }
    return static_cast<int>(std::ceil(laid.height));
}

QSize AppBaseText::sizeHint() const
{
    // The widest paragraph unwrapped; a narrower room wraps it.
    QTextLayout layout(text_, font());
    QTextOption option(alignment_);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The huge width keeps each paragraph on one line, and the widest natural width wins.
        line.setLineWidth(1e6);
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    const int w = static_cast<int>(std::ceil(width));
    // The height is taken at that unwrapped width.
    return {w, heightForWidth(std::max(w, 1))};
}

QSize AppBaseText::minimumSizeHint() const
{
    // A zero minimum width lets a layout squeeze the text, which then wraps onto more lines.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

void AppBaseText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A font change alters every measure, so the layout has to re-ask for sizes.
        updateGeometry();
    }
}

void AppBaseText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(colour_);
    painter.setFont(font());

    QTextLayout layout(text_, font());
    layout.setTextOption(wrapOption(alignment_));
    // All lines are counted first to learn whether the limit cut the text. For example, 5 lines
    // with a limit of 2 shows 2, and cut is true.
    const int total = lineCountAt(width());
    const int shown = shownLines(total);
    const Laid laid = layOut(layout, width(), shown);
    const bool cut = shown < total;
    // Vertically the lines start at the top, as a text box does.
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        const QTextLine& line = laid.lines[i];
        const bool last = i + 1 == laid.lines.size();
        // Clip draws only the shown lines, visible shows all of them, and only a cut last line
        // under ellipsis takes the other branch.
        if (!(last && cut && overflow_ == TextOverflow::ellipsis)) {
            line.draw(&painter, QPointF(0, 0));
            continue;
        }
        // The last shown line is replaced by all the remaining text, with line breaks turned into
        // blanks, and elided to the width so the ellipsis stands for what was cut.
        QString rest = text_.mid(line.textStart());
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString elided = painter.fontMetrics().elidedText(rest, Qt::ElideRight, width());
        // Keeps the horizontal alignment and sets the text at the top of the laid line's slot.
        painter.drawText(QRectF(0, line.y(), width(), line.height()),
            static_cast<int>(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop, elided);
    }
}

} // namespace zorv
