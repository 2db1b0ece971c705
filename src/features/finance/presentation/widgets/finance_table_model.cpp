/*
 * Serves a list of finance operations to a Qt view as a seven-column table. setRows replaces the
 * whole list inside a model reset, so attached views re-read every row. data maps each column to a
 * field of the operation. The last column shows an icon and grey text, and its tooltip holds the
 * comment.
 */
#include "features/finance/presentation/widgets/finance_table_model.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/finance.h"

#include <QColor>
#include <QIcon>

namespace zorv {

void FinanceTableModel::setRows(std::vector<FinanceOperationModel> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FinanceTableModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FinanceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant FinanceTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes past the current rows, such as ones a view still holds from before a reset.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FinanceOperationModel& op = rows_[static_cast<std::size_t>(index.row())];
    // Column 6 answers the tooltip, decoration and foreground roles here. Its display text comes
    // from the default branch of the switch below.
    if (index.column() == 6) {
        // A small grey label whose tooltip holds the comment.
        if (role == Qt::ToolTipRole) {
            // The comment as written: a tooltip takes a text that looks like markup for it.
            return plainToolTip(QString::fromStdString(op.comment));
        }
        if (role == Qt::DecorationRole) {
            // Static, so the icon is built once on first request and reused for every row.
            static const QIcon icon(QStringLiteral(":/assets/icons/message_circle_dots.svg"));
            return icon;
        }
        if (role == Qt::ForegroundRole) {
            return AppColors::grey;
        }
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    switch (index.column()) {
    case 0:
        // The number is the row's position plus one, not a stored id, so it follows the order
        // given to setRows.
        return QString::number(index.row() + 1);
    case 1:
        return op.isIncome ? QStringLiteral("Kirim") : QStringLiteral("Chiqim");
    case 2:
        return QString::number(op.amount);
    case 3:
        return QString::fromStdString(op.senderType);
    case 4:
        return QString::fromStdString(op.sender);
    case 5:
        return QString::fromStdString(op.extraText);
    default:
        // Column 6 and any column past it show the same localized word.
        return localized(texts::kComment);
    }
}

QVariant FinanceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; vertical headers and other roles get an empty
    // value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case 0:
        return QStringLiteral("№");
    case 1:
        return localized(texts::kCategories);
    case 2:
        return localized(texts::kQuantity);
    case 3:
        return localized(texts::kSenderType);
    case 4:
        return localized(texts::kSender);
    case 5:
        return localized(texts::kDate);
    default:
        return localized(texts::kComment);
    }
}

} // namespace zorv
