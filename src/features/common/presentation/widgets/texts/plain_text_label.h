#pragma once

// Texts from outside (the back office, a printer, what a cashier typed) are shown as written,
// never read as markup: a QLabel left on Qt's automatic format takes a text that starts with a
// tag for rich text (a line break, bold, an image read from disk at any size). Every label of
// the screens is a PlainTextLabel; one that must format sets Qt::RichText itself and escapes
// the data it holds (QString::toHtmlEscaped).

#include <QLabel>
#include <QString>

namespace zorv {

class PlainTextLabel : public QLabel {
    Q_OBJECT

public:
    explicit PlainTextLabel(QWidget* parent = nullptr);
    explicit PlainTextLabel(const QString& text, QWidget* parent = nullptr);
};

// A tooltip that QToolTip shows as written: it too takes a text that looks like markup for
// rich text.
QString plainToolTip(const QString& text);

} // namespace zorv
