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

    // A text from outside can be any length: an elided label shows one line cut with "…" at
    // the width its column gives it, and asks for no width of its own, so a long name never
    // widens its column and squeezes the others. text() and the accessible name stay whole.
    void setElided(bool elided);
    bool isElided() const { return elided_; }
    // The text as painted now: whole, or cut to the width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A tooltip escaped for QToolTip is markup: the accessibility layer, which reads a label's
    // tooltip as its description, is given the text it shows.
    bool event(QEvent* event) override;

private:
    bool elided_ = false;
};

// A tooltip that QToolTip shows as written: it too takes a text that looks like markup for
// rich text.
QString plainToolTip(const QString& text);

} // namespace zorv
