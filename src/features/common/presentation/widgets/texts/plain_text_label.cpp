#include "features/common/presentation/widgets/texts/plain_text_label.h"

namespace zorv {

PlainTextLabel::PlainTextLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainTextLabel::PlainTextLabel(const QString& text, QWidget* parent)
    : PlainTextLabel(parent)
{
    setText(text);
}

QString plainToolTip(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    // Always rich, so that the escaped text reads back as written, line breaks kept.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace zorv
