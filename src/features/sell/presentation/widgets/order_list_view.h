#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_highlighter.h"
#include "features/sell/data/models/product_model.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>

#include <chrono>
#include <functional>
#include <vector>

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
    static QRect nameArea(const QRect& row, bool hasWarnings);
    static QRect warningMarkArea(const QRect& row);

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

    QListView* list_;
    OrderListModel* model_;
    HighlightPulse glow_;
    HighlightPulse pulse_;
    std::int64_t glowingId_ = -1;
    std::vector<HoverTarget> targets_;
    Coalescer placeLater_ {[this] { placeTooltips(); }};
};

} // namespace zorv
