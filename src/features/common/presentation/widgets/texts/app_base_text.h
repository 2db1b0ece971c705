#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace zorv {

struct ThemeTextStyle;

// How a text cut by its line limit ends.
enum class TextOverflow { clip, ellipsis, visible };

// What a caller may set on a palette text; anything left empty takes the
// theme slot's value. Each text component states which of these it honours and
// ignores the rest.
struct TextParams {
    std::optional<Qt::Alignment> alignment = {};
    std::optional<int> weight = {}; // 100 to 900, as QFont::Weight
    std::optional<double> size = {}; // logical pixels
    std::optional<int> maxLines = {};
    std::optional<TextOverflow> overflow = {};
    std::optional<QColor> colour = {};
};

// The style a text takes from the theme when the caller sets nothing.
struct TextSlot {
    QColor colour;
    int weight = 500;
    double size = 16;
};

// Which of TextParams a component honours; alignment, weight and size are
// honoured by every text.
struct TextHonours {
    bool maxLinesAndOverflow = false;
    bool colour = false;
};

// The common base of the palette texts: a text that wraps over as many lines
// as its width needs, up to the line limit when one is honoured.
class AppBaseText : public QWidget {
    Q_OBJECT
public:
    AppBaseText(const QString& text, const TextParams& params, const TextSlot& slot,
        TextHonours honours, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    QColor colour() const { return colour_; }
    Qt::Alignment alignment() const { return alignment_; }
    std::optional<int> maxLines() const { return maxLines_; }
    TextOverflow overflow() const { return overflow_; }

    // The lines the text takes at a width, before the line limit.
    int lineCountAt(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int shownLines(int lineCount) const;

    QString text_;
    QColor colour_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    std::optional<int> maxLines_;
    TextOverflow overflow_ = TextOverflow::clip;
};

// The theme's font at a size and weight.
QFont appFont(double size, int weight);

// A theme slot as the default of a text.
TextSlot textSlot(const ThemeTextStyle& style);

} // namespace zorv
