/*
 * Implements the client list: a list model over ClientRows, a delegate that paints each row as a
 * rounded two-line tile, and the view that joins them. The view creates the model and the delegate
 * as its own Qt children. The delegate reads only the model's display role (the name) and phone
 * role, and it draws the debt and cashback from the fixed figure.
 */
#include "features/client/presentation/widgets/client_list.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/design_units.h"
#include "l10n/texts/client.h"
#include "l10n/texts/common.h"
#include "utils/format/num_extensions.h"
#include "utils/format/text_extensions.h"

#include <QAbstractItemView>
#include <QPainter>

namespace zorv {

void ClientListModel::setRows(const ClientRows& rows)
{
    // An equal list skips the reset, so sending the same rows again leaves the view as it is.
    if (rows.sameListAs(rows_))
        return;
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int ClientListModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the count give an empty value rather than reaching clientAt.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ClientModel& client = clientAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(client.name);
    case phoneRole:
        // The phone role gives the number formatted for display, while the display and accessible
        // roles give the name.
        return QString::fromStdString(AppFunctions::getFormattedPhoneNumber(client.phone));
    default:
        return {};
    }
}

QString ClientListTileDelegate::debtText()
{
    // The text is built at each call so the label follows the current language; the figure is
    // kShownFigure with a minus sign before it.
    return localized(texts::kDebt) + QStringLiteral(": -")
        + QString::fromStdString(thousandsSeparated(kShownFigure));
}

QString ClientListTileDelegate::cashbackText()
{
    return localized(texts::kCashback) + QStringLiteral(": ")
        + QString::fromStdString(thousandsSeparated(kShownFigure));
}

void ClientListTileDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    // The tile is inset by vPx(4) at top and bottom, so two neighbouring tiles are separated by
    // twice that.
    const QRect box = option.rect.adjusted(0, vPx(4), 0, -vPx(4));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The hover colour depends on the view's mouse tracking, which lets State_MouseOver reach this
    // delegate.
    painter->setBrush(
        option.state & QStyle::State_MouseOver ? AppColors::selectedRow : AppColors::choiceRow);
    painter->drawRoundedRect(box, 8, 8);

    const QRect inner = box.adjusted(hPx(16), vPx(8), -hPx(16), -vPx(8));
    QFont nameFont = AppTheme::current().bodyLarge.font();
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::DemiBold);
    QFont smallFont = nameFont;
    smallFont.setPixelSize(14);
    smallFont.setWeight(QFont::Medium);

    // The top half holds the name and the debt, and the bottom half the phone and the cashback.
    // With an odd height the bottom half gets the extra pixel.
    const int half = inner.height() / 2;
    const QRect top(inner.left(), inner.top(), inner.width(), half);
    const QRect bottom(inner.left(), inner.top() + half, inner.width(), inner.height() - half);
    // The name and the phone are the back office's: each is cut with an ellipsis where the
    // figure on its right begins, so a long one never runs under it.
    const QString debt = debtText();
    const QString cashback = cashbackText();
    const int gap = hPx(12);
    const int debtWidth = QFontMetrics(smallFont).horizontalAdvance(debt);
    const int cashbackWidth = QFontMetrics(smallFont).horizontalAdvance(cashback);
    // The name's room ends where the debt text begins, less the gap. For example, a 120 px debt
    // text and a 12 px gap leave the name 132 px less than the top half.
    const QRect nameRoom = top.adjusted(0, 0, -(debtWidth + gap), 0);
    const QRect phoneRoom = bottom.adjusted(0, 0, -(cashbackWidth + gap), 0);
    painter->setFont(nameFont);
    painter->setPen(AppColors::black);
    painter->drawText(nameRoom, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRoom.width()));
    painter->setFont(smallFont);
    painter->setPen(AppColors::greyBlue);
    painter->drawText(phoneRoom, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(smallFont).elidedText(
            index.data(ClientListModel::phoneRole).toString(), Qt::ElideRight, phoneRoom.width()));
    painter->setPen(AppColors::red);
    painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter, debt);
    painter->setPen(AppColors::cashback);
    painter->drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, cashback);
    // Restoring undoes the pen, brush, font and render hint set here, so the next row starts
    // clean.
    painter->restore();
}

QSize ClientListTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the list shows it, never wider: the figures on the right stay in sight.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(parent())) {
        // The width is taken from the viewport rather than the option, so a row never gets wider
        // than the visible list.
        return {view->viewport()->width(), vPx(72)};
    }
    return {option.rect.width(), vPx(72)};
}

ClientListView::ClientListView(QWidget* parent)
    : QListView(parent)
    , model_(new ClientListModel(this))
{
    setObjectName(QStringLiteral("client list"));
    setModel(model_);
    setItemDelegate(new ClientListTileDelegate(this));
    // With uniform sizes the view can use one row's size hint for every row.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // With no selection and no focus, a click only emits clicked, which the search dialog handles.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust); // the rows follow the list's width
    viewport()->setAutoFillBackground(false);
}

} // namespace zorv
