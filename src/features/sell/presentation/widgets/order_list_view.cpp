#include "features/sell/presentation/widgets/order_list_view.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/data/models/money.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/sell/presentation/widgets/sell_tooltips.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "utils/format/num_extensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <utility>

namespace zorv {

namespace {

constexpr int kShareTotal = 36;

// The titles of the six columns, in the current language.
std::array<QString, 6> columnTitles()
{
    return {QStringLiteral("№"), localized(texts::kName), localized(texts::kPrice),
        localized(texts::kQuantityShort), localized(texts::kDiscount), localized(texts::kAmount)};
}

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
    // To the hundredth, as the receipt prints it: the rows add up to the totals under them.
    return QString::fromStdString(toSumWithHundredths(lineTotal(row.price, row.quantity)));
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
    case Qt::AccessibleDescriptionRole: {
        // What the row's other columns show, each after its column's title, then the warnings.
        const auto titles = columnTitles();
        QStringList parts {titles[0] + QLatin1Char(' ') + QString::number(index.row() + 1),
            titles[2] + QStringLiteral(": ") + data(index, priceRole).toString(),
            titles[3] + QStringLiteral(": ") + data(index, quantityRole).toString(),
            titles[4] + QStringLiteral(": 0"),
            titles[5] + QStringLiteral(": ") + data(index, sumRole).toString()};
        parts << row.warnings;
        return parts.join(QStringLiteral("; "));
    }
    case warningsRole:
        return row.warnings;
    case priceRole:
        return QString::fromStdString(toSumWithHundredths(row.data.price));
    case quantityRole:
        return quantityText(row.data.quantity);
    case sumRole:
        return sumText(row.data);
    case lastAddedRole:
        return row.data.isLastAdded;
    case packageRole:
        return row.data.packages.empty()
            ? QString()
            : QString::fromStdString(row.data.packages.front().caption);
    default:
        return {};
    }
}

OrderListItemDelegate::OrderListItemDelegate(const OrderListView* view)
    : QStyledItemDelegate(const_cast<OrderListView*>(view))
    , view_(view)
{ }

void OrderListItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(0, kRowMargin, 0, -kRowMargin);
    if (index.data(OrderListModel::lastAddedRole).toBool()) {
        paintHighlightGlow(*painter, QRectF(row), 8, view_->glowPulse().params(), view_->glow());
    }
    painter->setPen(QPen(AppColors::panelBorder, 1));
    painter->setBrush(AppColors::white);
    painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const auto cells = columnsOf(row);
    QFont font = painter->font();
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(AppColors::dark);
    painter->drawText(cells[0], Qt::AlignVCenter | Qt::AlignLeft, QString::number(index.row() + 1));
    const QStringList warnings = index.data(OrderListModel::warningsRole).toStringList();
    const QRect name = OrderListView::nameArea(option.rect, !warnings.isEmpty());
    const QString package = index.data(OrderListModel::packageRole).toString();
    const QRect nameLine = package.isEmpty() ? name : name.adjusted(0, 0, 0, -row.height() / 3);
    painter->drawText(nameLine, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
    if (!package.isEmpty()) {
        QFont small = font;
        small.setPixelSize(12);
        small.setItalic(true);
        painter->setFont(small);
        painter->setPen(AppColors::greyBlue);
        painter->drawText(
            name.adjusted(0, row.height() / 2, 0, 0), Qt::AlignTop | Qt::AlignLeft, package);
        painter->setFont(font);
        painter->setPen(AppColors::dark);
    }
    if (!warnings.isEmpty()) {
        const QRectF mark
            = QRectF(OrderListView::warningMarkArea(option.rect)).adjusted(3, 3, -3, -3);
        const QPointF c = mark.center();
        paintHighlightGlow(
            *painter, mark, mark.width() / 2, view_->warningPulse().params(), view_->pulse());
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::warning);
        painter->drawEllipse(c, 9, 9);
        painter->setPen(QPen(AppColors::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(c + QPointF(0, -4.5), c + QPointF(0, 1));
        painter->drawPoint(c + QPointF(0, 4.5));
        painter->setPen(AppColors::dark);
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

OrderListView::OrderListView(QWidget* parent)
    : QWidget(parent)
    , glow_([this] { list_->viewport()->update(); },
          {.period = kGlowPeriod, .onEnd = [this] { ended(); }, .blurRadius = kGlowBlur})
    , pulse_([this] { list_->viewport()->update(); },
          {.pulseCount = kWarningPulses,
              .period = kWarningPeriod,
              .glowColour = AppColors::warning,
              .onEnd = [this] { ended(); },
              .spreadRadius = kWarningSpread})
{
    setObjectName(QStringLiteral("OrderListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("OrderListTop"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 6, 10, 6);
    std::array<QLabel*, 6> headings {};
    for (int i = 0; i < 6; ++i) {
        headings[i] = new PlainTextLabel;
        headings[i]->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: %1;")
                                       .arg(AppColors::css(AppColors::greyBlue)));
        headerRow->addWidget(headings[i], kOrderColumnShares[i]);
    }
    followLanguage(header, [headings] {
        const auto titles = columnTitles();
        for (std::size_t i = 0; i < 6; ++i) {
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
        if (index.isValid()) {
            tapped(index.row());
        }
    });
    column->addWidget(list_, 1);

    glow_.setShownWhen([this] { return list_->isVisible(); });
    pulse_.setShownWhen([this] { return list_->isVisible(); });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { placeLater_.schedule(); });
    list_->viewport()->installEventFilter(this);
}

OrderListView::~OrderListView() = default;

QRect OrderListView::nameArea(const QRect& item, bool hasWarnings)
{
    const QRect row = item.adjusted(
        0, OrderListItemDelegate::kRowMargin, 0, -OrderListItemDelegate::kRowMargin);
    QRect name = columnsOf(row)[1];
    if (hasWarnings) {
        name.setRight(name.right() - 24);
    }
    return name;
}

QRect OrderListView::warningMarkArea(const QRect& item)
{
    const QRect name = nameArea(item, true);
    const QPoint centre(name.right() + 14, item.center().y());
    return QRect(centre - QPoint(12, 12), QSize(24, 24));
}

AppCustomTooltip* OrderListView::nameTooltip(int row) const
{
    for (const HoverTarget& t : targets_) {
        if (t.row == row && !t.warning) {
            return t.tooltip;
        }
    }
    return nullptr;
}

AppCustomTooltip* OrderListView::warningTooltip(int row) const
{
    for (const HoverTarget& t : targets_) {
        if (t.row == row && t.warning) {
            return t.tooltip;
        }
    }
    return nullptr;
}

void OrderListView::placeTooltips()
{
    // The shown rows only: a row scrolled away has no hover target. A target whose row, kind
    // and message stay is moved, so a bubble it shows stays up.
    std::vector<HoverTarget> old = std::move(targets_);
    targets_.clear();
    const auto take = [&](int row, bool warning, const QString& message) -> AppCustomTooltip* {
        for (HoverTarget& t : old) {
            if (t.tooltip && t.row == row && t.warning == warning && t.message == message) {
                return std::exchange(t.tooltip, nullptr);
            }
        }
        auto* tooltip = new AppCustomTooltip(
            warning ? warningTooltipParams(message) : nameTooltipParams(message), new QWidget,
            list_->viewport());
        tooltip->setObjectName(
            warning ? QStringLiteral("WarningTooltip") : QStringLiteral("NameTooltip"));
        tooltip->installEventFilter(this);
        tooltip->child()->installEventFilter(this);
        tooltip->show();
        return tooltip;
    };
    const int height = list_->viewport()->height();
    const QModelIndex first = list_->indexAt(QPoint(1, 1));
    for (int row = first.isValid() ? first.row() : 0; row < model_->rowCount(); ++row) {
        const QRect item = list_->visualRect(model_->index(row));
        if (item.top() >= height) {
            break;
        }
        if (item.bottom() < 0) {
            continue;
        }
        const OrderListRow& data = model_->rows()[static_cast<std::size_t>(row)];
        const bool warned = !data.warnings.isEmpty();
        AppCustomTooltip* name = take(row, false, QString::fromStdString(data.data.name));
        name->setGeometry(nameArea(item, warned));
        name->setProperty("orderRow", row);
        targets_.push_back({row, false, QString::fromStdString(data.data.name), name});
        if (warned) {
            const QString text = data.warnings.join(QLatin1Char('\n'));
            AppCustomTooltip* mark = take(row, true, text);
            mark->setGeometry(warningMarkArea(item));
            mark->setProperty("orderRow", row);
            targets_.push_back({row, true, text, mark});
        }
    }
    for (HoverTarget& t : old) {
        if (t.tooltip) {
            // It may be handling the tap that led here: it goes once control is back.
            t.tooltip->hide();
            t.tooltip->deleteLater();
        }
    }
}

bool OrderListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::Resize) {
            placeLater_.schedule();
        }
        return QWidget::eventFilter(watched, event);
    }
    // A tap on a hover target is a tap on its row.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QObject* target = watched;
        while (target && !target->property("orderRow").isValid()) {
            target = target->parent();
        }
        if (target) {
            tapped(target->property("orderRow").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderListView::tapped(int row)
{
    if (onRowTapped) {
        const auto tap = onRowTapped;
        tap(row);
    }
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
    placeLater_.schedule();
    if (lastAdded != -1 && lastAdded != glowingId_) {
        glowingId_ = lastAdded;
        AppHighlighterParams glow = glow_.params();
        glow.highlight = true;
        glow_.setParams(std::move(glow));
    } else if (lastAdded == -1) {
        glowingId_ = -1;
    }
    if (toAnimateBucket && anyWarning && !pulse_.isPulsing()) {
        AppHighlighterParams pulse = pulse_.params();
        pulse.highlight = true;
        pulse_.setParams(std::move(pulse));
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
