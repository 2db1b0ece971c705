#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_highlighter.h"
#include "features/sell/data/models/product_model.h"

#include <QAbstractListModel>
#include <QFont>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>

#include <array>
#include <chrono>
#include <functional>
#include <vector>

class QLabel;

namespace zorv {

class AppCustomTooltip;

// One basket row with the warnings of its product, numbered texts.
struct OrderListRow {
    OrderListItemDataModel data;
    QStringList warnings;
    bool operator==(const OrderListRow&) const = default;
};

// The basket rows as a list model.
class OrderListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        warningsRole = Qt::UserRole + 1,
        priceRole,
        quantityRole,
        sumRole,
        lastAddedRole,
        packageRole
    };

    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<OrderListRow> rows);
    const std::vector<OrderListRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A quantity as its number text: 3, or 2.5.
    static QString quantityText(const Number& q);
    // quantity × price in whole units, cut once.
    static QString sumText(const OrderListItemDataModel& row);

private:
    std::vector<OrderListRow> rows_;
};

// The column shares of the header and the rows: number, name, price, quantity, discount, sum.
inline constexpr int kOrderColumnShares[6] = {2, 15, 5, 4, 4, 6};

// Where the six columns of the header and the rows stand across a row. Each takes its share of
// the width. A figure column whose widest text or title needs more takes it from the name,
// which keeps half of its share and its title; past that the figure columns give back, each
// down to its title, and a figure still too wide for its cell is drawn smaller (fittedFont).
// So no figure is cut, and the columns of every row stand alike.
struct OrderColumns {
    static constexpr int kPadding = 10; // before the first column and after the last
    static constexpr int kGap = 6; // after each cell

    std::array<int, 6> left {};
    std::array<int, 6> width {};

    // needs[i] and titles[i]: the widths column i's texts and its title take, the gap included
    // (the name's text needs nothing: it is cut with "…").
    static OrderColumns fit(
        int rowWidth, const std::array<int, 6>& needs, const std::array<int, 6>& titles);
    // Column i's cell in a row's rectangle, the gap after it left out.
    QRect cell(const QRect& row, int i) const;
    bool operator==(const OrderColumns&) const = default;
};

// The font, at most `font`, in which `text` takes no more than `width`.
QFont fittedFont(QFont font, const QString& text, int width);

// One cell of a row as it is drawn: where, what and in which font.
struct OrderListCell {
    QRect rect;
    QString text;
    QFont font;
};

class OrderListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 57;
    static constexpr int kRowMargin = 6;

    explicit OrderListItemDelegate(const class OrderListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const OrderListView* view_;
};

// The order list: its header, then the basket rows drawn on demand. The last-added row glows
// once (a grey glow, one pulse of 200 ms, blur 4) and, while the warnings are to pulse, each
// warning mark pulses orange three times (500 ms, spread 15); both as the highlighter pulses,
// period × count × 2 in all, on the program clock. When either ends, onHighlightEnd runs.
// Over each shown row's name lies its NameTooltip (the full name) and over its warning mark
// its WarningTooltip (the numbered warnings); a tap on them is a tap on the row.
class OrderListView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGlowPeriod {200};
    static constexpr double kGlowBlur = 4;
    static constexpr std::chrono::milliseconds kWarningPeriod {500};
    static constexpr int kWarningPulses = 3;
    static constexpr double kWarningSpread = 15;

    explicit OrderListView(QWidget* parent = nullptr);
    ~OrderListView() override;

    void setRows(std::vector<OrderListRow> rows, bool toAnimateBucket);
    QListView* list() const { return list_; }
    OrderListModel* model() const { return model_; }
    double glow() const { return glow_.shownOpacity(); }
    double pulse() const { return pulse_.shownOpacity(); }
    const HighlightPulse& glowPulse() const { return glow_; }
    const HighlightPulse& warningPulse() const { return pulse_; }
    bool isPulsing() const { return pulse_.isPulsing(); }
    bool isGlowing() const { return glow_.isPulsing(); }

    // The tooltips of a shown row: over its name, and over its warning mark (none without
    // warnings, or when the row is not shown).
    AppCustomTooltip* nameTooltip(int row) const;
    AppCustomTooltip* warningTooltip(int row) const;

    // Where the parts of a row are, for a row's rectangle in the viewport.
    QRect nameArea(const QRect& row, bool hasWarnings) const;
    QRect warningMarkArea(const QRect& row) const;
    // The columns as the rows and the header stand now.
    const OrderColumns& columns() const { return columns_; }
    // The six cells of a row as they are drawn, for its rectangle in the viewport; those of a
    // shown row.
    std::array<OrderListCell, 6> cellsOf(const QRect& item, const QModelIndex& index) const;
    std::array<OrderListCell, 6> rowCells(int row) const;
    // The font the rows' texts are drawn in, before a figure is fitted to its cell.
    QFont rowFont() const;
    // The header's titles, in column order.
    const std::array<QLabel*, 6>& headings() const { return headings_; }

    std::function<void(int row)> onRowTapped;
    std::function<void()> onHighlightEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HoverTarget {
        int row;
        bool warning;
        QString message;
        AppCustomTooltip* tooltip;
    };
    void ended();
    void placeTooltips();
    void tapped(int row);
    // Measures the rows' figures and the titles against the list's width; the header and the
    // rows follow a change.
    void updateColumns();

    QWidget* header_;
    std::array<QLabel*, 6> headings_ {};
    OrderColumns columns_;
    QListView* list_;
    OrderListModel* model_;
    HighlightPulse glow_;
    HighlightPulse pulse_;
    std::int64_t glowingId_ = -1;
    std::vector<HoverTarget> targets_;
    Coalescer placeLater_ {[this] { placeTooltips(); }};
};

} // namespace zorv
