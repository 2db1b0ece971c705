#pragma once

#include "features/sell/data/models/product_model.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

#include <functional>
#include <vector>

namespace zorv {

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
    enum Role { warningsRole = Qt::UserRole + 1, priceRole, quantityRole, sumRole, lastAddedRole,
                packageRole };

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
// once (200 ms) and, while the warnings are to pulse, each warning mark pulses three times
// (500 ms); when either ends, onHighlightEnd runs.
class OrderListView : public QWidget {
    Q_OBJECT
public:
    explicit OrderListView(QWidget* parent = nullptr);

    void setRows(std::vector<OrderListRow> rows, bool toAnimateBucket);
    QListView* list() const { return list_; }
    OrderListModel* model() const { return model_; }
    double glow() const { return glow_; }
    double pulse() const { return pulse_; }
    bool isPulsing() const { return pulseAnimation_.state() == QAbstractAnimation::Running; }
    bool isGlowing() const { return glowAnimation_.state() == QAbstractAnimation::Running; }

    std::function<void(int row)> onRowTapped;
    std::function<void()> onHighlightEnd;

private:
    void ended();

    QListView* list_;
    OrderListModel* model_;
    QVariantAnimation glowAnimation_;
    QVariantAnimation pulseAnimation_;
    double glow_ = 0;
    double pulse_ = 0;
    std::int64_t glowingId_ = -1;
};

} // namespace zorv
