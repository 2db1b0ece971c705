#pragma once

#include <QString>
#include <QWidget>

namespace zorv {

// A field label on one line: the text and a blank in black, followed by a red
// "*" when the field is mandatory.
class MandatoryText : public QWidget {
    Q_OBJECT
public:
    MandatoryText(const QString& text, bool mandatory, int weight = 600, double size = 16,
        QWidget* parent = nullptr);

    // The first run, with its trailing blank.
    QString label() const { return text_ + QLatin1Char(' '); }
    void setMandatory(bool mandatory);
    void setText(const QString& text);
    // "*" or an empty text.
    QString mark() const { return mandatory_ ? QStringLiteral("*") : QString(); }
    QFont labelFont() const { return labelFont_; }
    QFont markFont() const { return markFont_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool mandatory_;
    QFont labelFont_;
    QFont markFont_;
};

} // namespace zorv
