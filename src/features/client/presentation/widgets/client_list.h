#pragma once

#include "features/client/presentation/bloc/client_search_state.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace zorv {

// The rows of the client list: one per client, the name as its text.
class ClientListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { phoneRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Resets the model only when the list is another one.
    void setRows(const ClientRows& rows);
    const ClientRows& rows() const { return rows_; }
    const ClientModel& clientAt(int row) const
    {
        return rows_.list().at(static_cast<std::size_t>(row));
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ClientRows rows_;
};

// One client row (ClientListTile): the name; below it the phone as shown to people, the debt
// and the cashback. The client record carries neither figure: both show the fixed 300 000.
class ClientListTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr std::int64_t kShownFigure = 300000;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "Qarz: -300 000" / "Долг: -300 000" and "Keshbek: 300 000" / "Возврат наличных: 300 000".
    static QString debtText();
    static QString cashbackText();
};

// The list of clients: built on demand, so ten thousand rows cost what the visible ones cost.
class ClientListView : public QListView {
    Q_OBJECT
public:
    explicit ClientListView(QWidget* parent = nullptr);
    ClientListModel* clientModel() const { return model_; }

private:
    ClientListModel* model_;
};

} // namespace zorv
