/*
 * Shows an order's rows as a six-column list with a header of titles aligned to the same columns.
 * OrderListModel holds the rows and serves their texts through roles, and OrderColumns::fit
 * divides the row width among the columns. The delegate paints each row from the cells that
 * OrderListView::cellsOf computes from those columns. OrderListView::setRows feeds the model,
 * refits the columns and schedules placement of hover tooltips over the shown rows' names and
 * warning marks; taps on those tooltips count as taps on their rows. Two highlighters glow the
 * last-added row and pulse the warning marks, and both report their end through onHighlightEnd.
 */
#include "features/sell/presentation/widgets/order_list_view.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/data/models/money.h"
#include "features/common/presentation/widgets/app_custom_tooltip.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/sell/presentation/widgets/sell_tooltips.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "utils/format/num_extensions.h"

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

// Divisor of the column shares: a column's share of the inner width is inner × its share ÷ 36.
constexpr int kShareTotal = 36;
// Index of the name column, the only column sized from what the figure columns leave.
constexpr int kName = 1;
// What a figure column widened for its texts holds beyond the widest, besides the gap.
constexpr int kFigureRoom = 8;

// The titles of the six columns, in the current language.
std::array<QString, 6> columnTitles()
{
    return {QStringLiteral("№"), localized(texts::kName), localized(texts::kPrice),
        localized(texts::kQuantityShort), localized(texts::kDiscount), localized(texts::kAmount)};
}

// The sum cell's text: three blanks, then the figure.
QString sumCellText(const QString& sum)
{
    // Measured in updateColumns and drawn in cellsOf with the same blanks, so the sum column is
    // sized for exactly what is painted.
    return QStringLiteral("   ") + sum;
}

} // namespace

void OrderListModel::setRows(std::vector<OrderListRow> rows)
{
    // Equal rows emit nothing at all, so repeated identical updates cost no repaint.
    if (rows == rows_) {
        return;
    }
    if (rows.size() == rows_.size()) {
        // Same rows, new values: repaint them without resetting the scroll position.
        rows_ = std::move(rows);
        // An empty list has no index(0), so no range is signalled.
        if (!rows_.empty()) {
            emit dataChanged(index(0), index(rowCount() - 1));
        }
        return;
    }
    // A different row count resets the model, which drops the view's per-row state.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QString OrderListModel::quantityText(const Number& q)
{
    // An exact integer prints without a fraction, e.g. 3.
    if (q.isInteger()) {
        return QString::number(q.asInteger());
    }
    const double v = q.toDouble();
    // A double with no fractional part also prints as a whole number, e.g. 2.0 gives "2"; the 1e15
    // bound keeps the cast within long long.
    if (v == std::trunc(v) && std::abs(v) < 1e15) {
        return QString::number(static_cast<long long>(v));
    }
    // Otherwise up to 12 significant digits, so 0.125 gives "0.125" and tiny rounding tails are
    // dropped.
    return QString::number(v, 'g', 12);
}

QString OrderListModel::sumText(const OrderListItemDataModel& row)
{
    // To the hundredth, as the receipt prints it: the rows add up to the totals under them.
    return QString::fromStdString(toSumWithHundredths(lineTotal(row.price, row.quantity)));
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row past the end gives an empty QVariant for every role.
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
        // Built from the same roles the cells use; the discount part is a fixed 0, matching the
        // "0" painted in that column.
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
        // Only the first package's caption is shown; no packages gives an empty string, which
        // paintRow takes as no package line.
        return row.data.packages.empty()
            ? QString()
            : QString::fromStdString(row.data.packages.front().caption);
    default:
        return {};
    }
}

OrderColumns OrderColumns::fit(
    int rowWidth, const std::array<int, 6>& needs, const std::array<int, 6>& titles)
{
    // The padding comes off both sides; a row narrower than that leaves 0 to share.
    const int inner = std::max(0, rowWidth - 2 * kPadding);
    OrderColumns c;
    int figures = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const int share = inner * kOrderColumnShares[i] / kShareTotal;
        // A figure column gets at least its share, its widest text and its title; the name column
        // takes only its share here.
        c.width[i] = i == kName ? share : std::max({share, needs[i], titles[i]});
        figures += i == kName ? 0 : c.width[i];
    }
    // The name column must keep at least half its share and its own title width.
    const int nameFloor = std::max(c.width[kName] / 2, titles[kName]);
    // How far the name falls short of its floor once the figures are placed. E.g. inner 360,
    // figures 300, floor 80 gives 20 to take back.
    int give = nameFloor - (inner - figures);
    if (give > 0) {
        // The figure columns give back in proportion to what they hold beyond their titles.
        std::array<int, 6> slack {};
        int slackSum = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            slack[i] = i == kName ? 0 : std::max(0, c.width[i] - titles[i]);
            slackSum += slack[i];
        }
        // Never more than the figure columns hold beyond their titles, so no title is cut.
        give = std::min(give, slackSum);
        int given = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            // E.g. give 20 with slacks 30 and 10 (sum 40): parts 15 and 5. Integer division can
            // leave a few pixels.
            const int part = slackSum == 0 ? 0 : give * slack[i] / slackSum;
            c.width[i] -= part;
            slack[i] -= part;
            given += part;
        }
        // The rounding remainder comes off one pixel per column, left to right, from columns that
        // still have slack.
        for (std::size_t i = 0; given < give && i < 6; ++i) {
            if (slack[i] > 0) {
                --c.width[i];
                ++given;
            }
        }
        figures -= given;
    }
    // The name column takes whatever is left, never below 0.
    c.width[kName] = std::max(0, inner - figures);
    // Each column starts where the previous one ends, from the left padding.
    int x = kPadding;
    for (std::size_t i = 0; i < 6; ++i) {
        c.left[i] = x;
        x += c.width[i];
    }
    return c;
}

QRect OrderColumns::cell(const QRect& row, int i) const
{
    const auto at = static_cast<std::size_t>(i);
    // The gap is left out of each cell so neighbouring texts do not touch; a column narrower than
    // the gap gives an empty cell.
    return QRect(row.x() + left[at], row.y(), std::max(0, width[at] - kGap), row.height());
}

QFont fittedFont(QFont font, const QString& text, int width)
{
    int size = font.pixelSize();
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    // Text that fits, or a font already at 1 pixel, is returned unchanged.
    if (advance <= width || size <= 1) {
        return font;
    }
    // Drawn smaller rather than cut: from the size in proportion, down until it fits.
    size = std::max(1, std::min(size - 1, size * width / std::max(1, advance)));
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPixelSize(--size);
    }
    return font;
}

OrderListItemDelegate::OrderListItemDelegate(const OrderListView* view)
    : QStyledItemDelegate(const_cast<OrderListView*>(view))
    , view_(view)
{ }

void OrderListItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintRow(painter, option, index);
    // The row the keyboard stands on, while the list has the focus.
    if (option.state & QStyle::State_HasFocus) {
        // Drawn after the row so the frame lies on top of its card.
        paintFocusFrame(*painter, QRectF(option.rect.adjusted(0, kRowMargin, 0, -kRowMargin)), 8);
    }
}

void OrderListItemDelegate::paintRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Paired with restore at the end, so the pen, brush and font set here do not leak into the
    // next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(0, kRowMargin, 0, -kRowMargin);
    if (index.data(OrderListModel::lastAddedRole).toBool()) {
        // Painted before the card, so the glow shows around it.
        paintHighlightGlow(*painter, QRectF(row), 8, view_->glowPulse().params(), view_->glow());
    }
    painter->setPen(QPen(AppColors::panelBorder, 1));
    painter->setBrush(AppColors::white);
    // The half-pixel inset puts the 1-pixel border on whole pixels.
    painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Cells come from the view, so rows and header share one column layout.
    const auto cells = view_->cellsOf(option.rect, index);
    const QFont font = cells[kName].font;
    painter->setPen(AppColors::dark);
    const QStringList warnings = index.data(OrderListModel::warningsRole).toStringList();
    const QRect& name = cells[kName].rect;
    const QString package = index.data(OrderListModel::packageRole).toString();
    // With a package, the name moves up by a third of the row height, and the caption is drawn
    // from half height down in 12-pixel italic.
    const QRect nameLine = package.isEmpty() ? name : name.adjusted(0, 0, 0, -row.height() / 3);
    painter->setFont(font);
    painter->drawText(nameLine, Qt::AlignVCenter | Qt::AlignLeft, cells[kName].text);
    if (!package.isEmpty()) {
        QFont small = font;
        small.setPixelSize(12);
        small.setItalic(true);
        painter->setFont(small);
        painter->setPen(AppColors::greyBlue);
        painter->drawText(
            name.adjusted(0, row.height() / 2, 0, 0), Qt::AlignTop | Qt::AlignLeft, package);
        painter->setPen(AppColors::dark);
    }
    if (!warnings.isEmpty()) {
        // The 24×24 mark area shrinks by 3 on each side to 18×18, the size of the 9-radius circle
        // drawn in it.
        const QRectF mark = QRectF(view_->warningMarkArea(option.rect)).adjusted(3, 3, -3, -3);
        const QPointF c = mark.center();
        paintHighlightGlow(
            *painter, mark, mark.width() / 2, view_->warningPulse().params(), view_->pulse());
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::warning);
        painter->drawEllipse(c, 9, 9);
        painter->setPen(QPen(AppColors::white, 2, Qt::SolidLine, Qt::RoundCap));
        // The mark's exclamation: a stroke above the centre and a dot below it.
        painter->drawLine(c + QPointF(0, -4.5), c + QPointF(0, 1));
        painter->drawPoint(c + QPointF(0, 4.5));
        painter->setPen(AppColors::dark);
    }
    // Each figure cell uses its own font, shrunk in cellsOf to fit.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != kName) {
            painter->setFont(cells[i].font);
            painter->drawText(cells[i].rect, Qt::AlignVCenter | Qt::AlignLeft, cells[i].text);
        }
    }
    painter->restore();
}

QSize OrderListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A fixed height per row; the list is set to uniform item sizes, so every row measures the
    // same.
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
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("OrderListTop"));
    // The titles stand over their columns: placed by updateColumns, never by their lengths.
    for (std::size_t i = 0; i < 6; ++i) {
        headings_[i] = new PlainTextLabel(header_);
        headings_[i]->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: %1;")
                                        .arg(AppColors::css(AppColors::greyBlue)));
    }
    // Polished first so the stylesheet's 14-pixel font applies before the header height is taken
    // from it.
    headings_[0]->ensurePolished();
    header_->setFixedHeight(headings_[0]->fontMetrics().height() + 12);
    column->addWidget(header_);
    column->addWidget(new AppDivider);
    model_ = new OrderListModel(this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("orderList"));
    list_->setModel(model_);
    list_->setItemDelegate(new OrderListItemDelegate(this));
    // Every row has the delegate's fixed size, so the list need not measure each one.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A click on a row's own area; clicks on the hover tooltips above it arrive through
    // eventFilter instead.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            tapped(index.row());
        }
    });
    // Each row is a stop of the screen's Tab walk, pressed as a tap presses it.
    KeyboardWalk::walkRows(list_, {});
    column->addWidget(list_, 1);

    // The highlighters animate only while the list is visible.
    glow_.setShownWhen([this] { return list_->isVisible(); });
    pulse_.setShownWhen([this] { return list_->isVisible(); });
    // Hover targets cover only the shown rows, so a scroll re-places them.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { placeLater_.schedule(); });
    // Its resizes are caught in eventFilter to refit the columns.
    list_->viewport()->installEventFilter(this);
    // New titles change their widths, so the columns are refitted after each language change.
    followLanguage(header_, [this] {
        const auto titles = columnTitles();
        for (std::size_t i = 0; i < 6; ++i) {
            headings_[i]->setText(titles[i]);
        }
        updateColumns();
    });
}

OrderListView::~OrderListView() = default;

QRect OrderListView::nameArea(const QRect& item, bool hasWarnings) const
{
    const QRect row = item.adjusted(
        0, OrderListItemDelegate::kRowMargin, 0, -OrderListItemDelegate::kRowMargin);
    QRect name = columns_.cell(row, kName);
    if (hasWarnings) {
        // A row with warnings gives up 24 pixels at the name's right for the warning mark.
        name.setRight(name.right() - 24);
    }
    return name;
}

QRect OrderListView::warningMarkArea(const QRect& item) const
{
    const QRect name = nameArea(item, true);
    // The centre sits 14 pixels past the shortened name, inside the freed strip, at the row's
    // vertical middle.
    const QPoint centre(name.right() + 14, item.center().y());
    return QRect(centre - QPoint(12, 12), QSize(24, 24));
}

QFont OrderListView::rowFont() const
{
    // The viewport's font family and style at a fixed 15 pixels, used both to measure and to paint
    // the figures.
    QFont font = list_->viewport()->font();
    font.setPixelSize(15);
    return font;
}

std::array<OrderListCell, 6> OrderListView::cellsOf(
    const QRect& item, const QModelIndex& index) const
{
    const QRect row = item.adjusted(
        0, OrderListItemDelegate::kRowMargin, 0, -OrderListItemDelegate::kRowMargin);
    const QFont font = rowFont();
    const std::array<QString, 6> texts {QString::number(index.row() + 1),
        index.data(Qt::DisplayRole).toString(), index.data(OrderListModel::priceRole).toString(),
        index.data(OrderListModel::quantityRole).toString(), QStringLiteral("0"),
        sumCellText(index.data(OrderListModel::sumRole).toString())};
    std::array<OrderListCell, 6> cells;
    for (std::size_t i = 0; i < 6; ++i) {
        OrderListCell& cell = cells[i];
        if (i == kName) {
            const bool warned = !index.data(OrderListModel::warningsRole).toStringList().isEmpty();
            cell.rect = nameArea(item, warned);
            cell.font = font;
            // The name is cut with an ellipsis, while the figure cells below are shrunk instead.
            cell.text = QFontMetrics(font).elidedText(texts[i], Qt::ElideRight, cell.rect.width());
            continue;
        }
        cell.rect = columns_.cell(row, static_cast<int>(i));
        cell.text = texts[i];
        cell.font = fittedFont(font, texts[i], cell.rect.width());
    }
    return cells;
}

std::array<OrderListCell, 6> OrderListView::rowCells(int row) const
{
    const QModelIndex index = model_->index(row);
    // The row's rectangle as currently scrolled, so rows out of view give positions outside the
    // viewport.
    return cellsOf(list_->visualRect(index), index);
}

void OrderListView::updateColumns()
{
    std::array<int, 6> needs {};
    std::array<int, 6> titles {};
    const QFontMetrics figures(rowFont());
    const auto widest = [&](std::size_t column, const QString& text) {
        needs[column] = std::max(needs[column], figures.horizontalAdvance(text));
    };
    // The row count is the largest row number shown, so it gives column 0's width.
    widest(0, QString::number(model_->rowCount()));
    widest(4, QStringLiteral("0"));
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row);
        widest(2, index.data(OrderListModel::priceRole).toString());
        widest(3, index.data(OrderListModel::quantityRole).toString());
        widest(5, sumCellText(index.data(OrderListModel::sumRole).toString()));
    }
    // The name column takes no text width; fit sizes it from what remains.
    needs[kName] = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        headings_[i]->ensurePolished();
        // A title needs its text width plus the gap and one pixel, so it is not cut.
        titles[i] = headings_[i]->fontMetrics().horizontalAdvance(headings_[i]->text())
            + OrderColumns::kGap + 1;
        if (i != kName) {
            // A column widened for its figures leaves them room before the next column's.
            needs[i] += OrderColumns::kGap + kFigureRoom;
        }
    }
    const OrderColumns columns = OrderColumns::fit(list_->viewport()->width(), needs, titles);
    const int height = header_->height();
    for (std::size_t i = 0; i < 6; ++i) {
        // Headings are placed on every call, since the header width can change even when the
        // columns do not.
        headings_[i]->setGeometry(
            columns.cell(QRect(0, 0, header_->width(), height), static_cast<int>(i)));
    }
    // Unchanged columns need no repaint and no re-placement of tooltips.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    list_->viewport()->update();
    placeLater_.schedule();
}

AppCustomTooltip* OrderListView::nameTooltip(int row) const
{
    // The first target for the row and kind; nullptr while the row is not shown.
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
        // A new tooltip over an empty child widget; both are filtered so a tap on either reaches
        // eventFilter.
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
    // The first row at the viewport's top; an empty list or a gap gives an invalid index, and the
    // walk starts at row 0.
    const QModelIndex first = list_->indexAt(QPoint(1, 1));
    for (int row = first.isValid() ? first.row() : 0; row < model_->rowCount(); ++row) {
        const QRect item = list_->visualRect(model_->index(row));
        // Rows are in order, so the first one starting below the viewport ends the walk.
        if (item.top() >= height) {
            break;
        }
        // Rows wholly above the viewport get no target.
        if (item.bottom() < 0) {
            continue;
        }
        const OrderListRow& data = model_->rows()[static_cast<std::size_t>(row)];
        const bool warned = !data.warnings.isEmpty();
        AppCustomTooltip* name = take(row, false, QString::fromStdString(data.data.name));
        name->setGeometry(nameArea(item, warned));
        // Read back in eventFilter to turn a tap on the tooltip into a tap on its row.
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
    // Targets not reused belong to rows no longer shown or to changed texts.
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
        // A new viewport width refits the columns and moves the tooltips.
        if (event->type() == QEvent::Resize) {
            updateColumns();
            placeLater_.schedule();
        }
        return QWidget::eventFilter(watched, event);
    }
    // A tap on a hover target is a tap on its row.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QObject* target = watched;
        // Walks up from the tapped widget, so a tap on a tooltip's child finds the tooltip's row.
        while (target && !target->property("orderRow").isValid()) {
            target = target->parent();
        }
        if (target) {
            tapped(target->property("orderRow").toInt());
            // Consumed, so the tooltip does not also handle the release.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderListView::tapped(int row)
{
    if (onRowTapped) {
        // Called through a copy, so the handler may replace onRowTapped while it runs.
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
            // The last flagged row wins if several are flagged.
            lastAdded = row.data.productId;
        }
        anyWarning = anyWarning || !row.warnings.isEmpty();
    }
    model_->setRows(std::move(rows));
    updateColumns();
    placeLater_.schedule();
    // The glow starts only when a different product becomes the last added, so a repeat update
    // does not restart it.
    if (lastAdded != -1 && lastAdded != glowingId_) {
        glowingId_ = lastAdded;
        AppHighlighterParams glow = glow_.params();
        glow.highlight = true;
        glow_.setParams(std::move(glow));
    } else if (lastAdded == -1) {
        // No last-added row clears the id, so the same product added again later glows again.
        glowingId_ = -1;
    }
    // A pulse already running is left to finish rather than restarted.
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
        // Called through a copy, so the handler may replace onHighlightEnd while it runs.
        const auto end = onHighlightEnd;
        end();
    }
}

} // namespace zorv
