#include "features/sell/presentation/widgets/order_list_view.h"

#include "app/language_provider.h"
#include "features/common/data/models/money.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "l10n/app_localizations.h"
#include "utils/format/num_extensions.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace zorv {

namespace {

constexpr int kShareTotal = 36;

std::array<QRect, 6> columnsOf(const QRect& r)
{
    std::array<QRect, 6> cells;
    int x = r.x() + 10;
    const int width = r.width() - 20;
    for (int i = 0; i < 6; ++i) {
        const int w = width * kOrderColumnShares[i] / kShareTotal;
        cells[static_cast<std::size_t>(i)] = QRect(x, r.y(), w - 6, r.height());
        x += w;
    }
    return cells;
}

} // namespace

void OrderListModel::setRows(std::vector<OrderListRow> rows)
{
    if (rows == rows_) {
        return;
    }
    if (rows.size() == rows_.size()) {
        // Same rows, new values: repaint them without resetting the scroll position.
        rows_ = std::move(rows);
        if (!rows_.empty()) {
            emit dataChanged(index(0), index(rowCount() - 1));
        }
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QString OrderListModel::quantityText(const Number& q)
{
    if (q.isInteger()) {
        return QString::number(q.asInteger());
    }
    const double v = q.toDouble();
    if (v == std::trunc(v) && std::abs(v) < 1e15) {
        return QString::number(static_cast<long long>(v));
    }
    return QString::number(v, 'g', 12);
}

QString OrderListModel::sumText(const OrderListItemDataModel& row)
{
    return QString::fromStdString(
        thousandsSeparated(lineTotal(row.price, row.quantity) / 100));
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const OrderListRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(row.data.name);
    case Qt::ToolTipRole:
        return row.warnings.isEmpty() ? QString::fromStdString(row.data.name)
                                      : row.warnings.join(QLatin1Char('\n'));
    case warningsRole:
        return row.warnings;
    case priceRole:
        return QString::fromStdString(toSumThousandsSeparated(row.data.price));
    case quantityRole:
        return quantityText(row.data.quantity);
    case sumRole:
        return sumText(row.data);
    case lastAddedRole:
        return row.data.isLastAdded;
    case packageRole:
        return row.data.packages.empty() ? QString()
                                         : QString::fromStdString(row.data.packages.front().caption);
    default:
        return {};
    }
}

OrderListItemDelegate::OrderListItemDelegate(const OrderListView* view)
    : QStyledItemDelegate(const_cast<OrderListView*>(view)), view_(view)
{
}

void OrderListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(0, kRowMargin, 0, -kRowMargin);
    if (index.data(OrderListModel::lastAddedRole).toBool() && view_->glow() > 0) {
        QColor glow(0xFFCFCFCFu);
        glow.setAlphaF(view_->glow());
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        painter->drawRoundedRect(QRectF(row).adjusted(-4, -4, 4, 4), 10, 10);
    }
    painter->setPen(QPen(QColor(0xFFEAECF0u), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const auto cells = columnsOf(row);
    QFont font = painter->font();
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(0xFF2F3641u));
    painter->drawText(cells[0], Qt::AlignVCenter | Qt::AlignLeft, QString::number(index.row() + 1));
    const QStringList warnings = index.data(OrderListModel::warningsRole).toStringList();
    QRect name = cells[1];
    if (!warnings.isEmpty()) {
        name.setRight(name.right() - 24);
    }
    const QString package = index.data(OrderListModel::packageRole).toString();
    const QRect nameLine = package.isEmpty() ? name : name.adjusted(0, 0, 0, -row.height() / 3);
    painter->drawText(nameLine, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideRight, name.width()));
    if (!package.isEmpty()) {
        QFont small = font;
        small.setPixelSize(12);
        small.setItalic(true);
        painter->setFont(small);
        painter->setPen(QColor(0xFF636C79u));
        painter->drawText(name.adjusted(0, row.height() / 2, 0, 0), Qt::AlignTop | Qt::AlignLeft, package);
        painter->setFont(font);
        painter->setPen(QColor(0xFF2F3641u));
    }
    if (!warnings.isEmpty()) {
        const QPointF c(name.right() + 14, row.center().y());
        if (view_->pulse() > 0) {
            QColor halo(0xFFF79009u);
            halo.setAlphaF(0.35 * view_->pulse());
            painter->setPen(Qt::NoPen);
            painter->setBrush(halo);
            painter->drawEllipse(c, 9 + 6 * view_->pulse(), 9 + 6 * view_->pulse());
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFFF79009u));
        painter->drawEllipse(c, 9, 9);
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(c + QPointF(0, -4.5), c + QPointF(0, 1));
        painter->drawPoint(c + QPointF(0, 4.5));
        painter->setPen(QColor(0xFF2F3641u));
    }
    painter->drawText(cells[2], Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(OrderListModel::priceRole).toString());
    painter->drawText(cells[3], Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(OrderListModel::quantityRole).toString());
    painter->drawText(cells[4], Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("0"));
    painter->drawText(cells[5], Qt::AlignVCenter | Qt::AlignLeft,
                      QStringLiteral("   ") + index.data(OrderListModel::sumRole).toString());
    painter->restore();
}

QSize OrderListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {200, kRowHeight + 2 * kRowMargin};
}

OrderListView::OrderListView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("OrderListTop"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 6, 10, 6);
    std::array<QLabel*, 6> headings{};
    for (int i = 0; i < 6; ++i) {
        headings[i] = new QLabel;
        headings[i]->setStyleSheet(
            QStringLiteral("font-size: 14px; font-weight: 600; color: #636C79;"));
        headerRow->addWidget(headings[i], kOrderColumnShares[i]);
    }
    followLanguage(header, [headings] {
        const QString titles[6] = {QStringLiteral("№"),       tr2("Nomi", "Наименование"),
                                   tr2("Narxi", "Цена"),      tr2("Miqdor", "Кол-во"),
                                   tr2("Chegirma", "Скидка"), tr2("Summa", "Сумма")};
        for (int i = 0; i < 6; ++i) {
            headings[i]->setText(titles[i]);
        }
    });
    column->addWidget(header);
    column->addWidget(new AppDivider);
    model_ = new OrderListModel(this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("orderList"));
    list_->setModel(model_);
    list_->setItemDelegate(new OrderListItemDelegate(this));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && onRowTapped) {
            const auto tapped = onRowTapped;
            tapped(index.row());
        }
    });
    column->addWidget(list_, 1);

    glowAnimation_.setDuration(200);
    glowAnimation_.setKeyValueAt(0, 0.0);
    glowAnimation_.setKeyValueAt(0.5, 1.0);
    glowAnimation_.setKeyValueAt(1, 0.0);
    connect(&glowAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        glow_ = v.toDouble();
        list_->viewport()->update();
    });
    connect(&glowAnimation_, &QVariantAnimation::finished, this, &OrderListView::ended);
    pulseAnimation_.setDuration(1000); // one pulse out and back
    pulseAnimation_.setLoopCount(3);
    pulseAnimation_.setKeyValueAt(0, 0.0);
    pulseAnimation_.setKeyValueAt(0.5, 1.0);
    pulseAnimation_.setKeyValueAt(1, 0.0);
    connect(&pulseAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        pulse_ = v.toDouble();
        list_->viewport()->update();
    });
    connect(&pulseAnimation_, &QVariantAnimation::finished, this, &OrderListView::ended);
}

void OrderListView::setRows(std::vector<OrderListRow> rows, bool toAnimateBucket)
{
    std::int64_t lastAdded = -1;
    bool anyWarning = false;
    for (const OrderListRow& row : rows) {
        if (row.data.isLastAdded) {
            lastAdded = row.data.productId;
        }
        anyWarning = anyWarning || !row.warnings.isEmpty();
    }
    model_->setRows(std::move(rows));
    if (lastAdded != -1 && lastAdded != glowingId_) {
        glowingId_ = lastAdded;
        glowAnimation_.stop();
        glowAnimation_.start();
    } else if (lastAdded == -1) {
        glowingId_ = -1;
    }
    if (toAnimateBucket && anyWarning && pulseAnimation_.state() != QAbstractAnimation::Running) {
        pulseAnimation_.start();
    } else if (toAnimateBucket && !anyWarning) {
        ended(); // nothing to pulse: the highlight is over at once
    }
}

void OrderListView::ended()
{
    if (onHighlightEnd) {
        const auto end = onHighlightEnd;
        end();
    }
}

} // namespace zorv
