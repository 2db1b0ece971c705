/*
 * A QLabel that always shows plain text, with an optional elided mode that draws a single line cut
 * with an ellipsis at the label's width. In elided mode, the size hints shrink to one ellipsis so
 * the column decides the width, and paintEvent draws shownText through the style instead of
 * QLabel's own painting. The event override turns a rich tool tip into plain text for the
 * accessible description, and plainToolTip builds such a rich tool tip from plain text.
 */
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace zorv {

PlainTextLabel::PlainTextLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text format makes any markup in the data show literally.
    setTextFormat(Qt::PlainText);
}

PlainTextLabel::PlainTextLabel(const QString& text, QWidget* parent)
    : PlainTextLabel(parent)
{
    setText(text);
}

void PlainTextLabel::setElided(bool elided)
{
    if (elided_ == elided) {
        return;
    }
    elided_ = elided;
    // Word wrap is turned off whichever way the mode switches; turning elision off does not
    // restore it.
    setWordWrap(false);
    // The column decides the width; the text's length has no say.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(elided ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QString PlainTextLabel::shownText() const
{
    if (!elided_) {
        return text();
    }
    // One line: a line break in the data reads as a blank.
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The width used is the contents rect, inside the margins and frame.
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
}

QSize PlainTextLabel::sizeHint() const
{
    if (!elided_) {
        return QLabel::sizeHint();
    }
    const QMargins margins = contentsMargins();
    // A single "…" plus margins; minimumSizeHint returns the same, so the label can narrow down to
    // an ellipsis.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height())
        .grownBy(margins);
}

QSize PlainTextLabel::minimumSizeHint() const
{
    return elided_ ? sizeHint() : QLabel::minimumSizeHint();
}

void PlainTextLabel::paintEvent(QPaintEvent* event)
{
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // The frame is drawn first. The alignment is mirrored for right-to-left layouts, and the
    // enabled state picks the palette colour.
    style()->drawItemText(&painter, contentsRect(),
        static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
        isEnabled(), shownText(), foregroundRole());
}

bool PlainTextLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange) {
        QString description;
        // Only a rich tool tip yields a description; a plain or empty tool tip clears it. A tip
        // from plainToolTip is always rich, so its text reaches the description.
        if (Qt::mightBeRichText(toolTip())) {
            QTextDocument document;
            document.setHtml(toolTip());
            description = document.toPlainText();
        }
        setAccessibleDescription(description);
    }
    return QLabel::event(event);
}

QString plainToolTip(const QString& text)
{
    if (text.isEmpty()) {
        // An empty text stays empty, which leaves the widget without a tool tip.
        return text;
    }
    // Always rich, so that the escaped text reads back as written, line breaks kept.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace zorv
