/*
 * Builds the finance page: a top bar with logo and network indicator, a back link that pops the
 * navigation, and a white panel with three filter chips, the income and outgoing buttons and a
 * table of stored finance operations. Taps become events on the FinanceBloc, and each state it
 * emits comes back through render. Render marks the chosen chip and refills the table from the
 * finance-operations box, filtered by the state's sort type. Changes in that box also lead to a
 * reload through reloadLater_. The bloc gets a PageOperationDialogs pointing at this page, and
 * registerFinanceScreens registers the page for AppPage::finance.
 */
#include "features/finance/presentation/finance_page.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/dialog_answer.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/finance/data/models/finance_operation_model.h"
#include "features/finance/presentation/finance_dialogs.h"
#include "features/finance/presentation/widgets/finance_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/finance.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/box/box_listenable.h"
#include "utils/image/to_image_extention.h"
#include "utils/network/network_indicator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Maps a sort type to its localized word. Outcome breaks out of the switch to kOutgo, as does any
// value outside the three cases.
QString chipLabel(FinanceSortType type)
{
    switch (type) {
    case FinanceSortType::all:
        return localized(texts::kAll);
    case FinanceSortType::income:
        return localized(texts::kIncome);
    case FinanceSortType::outcome:
        break;
    }
    return localized(texts::kOutgo);
}

// Makes a PlainTextLabel with a pixel-sized font, bold or medium weight, and the given colour as
// its WindowText. The colour defaults to the panel text colour.
QLabel* financeLabel(
    const QString& text, int size, bool bold, const QColor& colour = AppColors::panelText)
{
    auto* l = new PlainTextLabel(text);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The cells of the list: the text a little in from the cell's edge, and under each row but the
// last a divider across the whole row. The view draws no grid, so nothing parts the cells of a
// row.
class FinanceRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        // The content is painted into a copy of the cell rect narrowed by kCellInset on each side,
        // so a 100 px cell paints its text in the middle 88 px.
        QStyleOptionViewItem inset(option);
        inset.rect.adjust(kCellInset, 0, -kCellInset, 0);
        QStyledItemDelegate::paint(painter, inset, index);
        // Only rows with another row below them get a divider: with 3 rows, rows 0 and 1 get one
        // and row 2 does not.
        if (index.row() + 1 < index.model()->rowCount()) {
            painter->save();
            painter->setPen(QPen(AppColors::panelBorder, 1));
            // The line uses the full cell rect, not the inset one. QRect::right() is one pixel
            // short of left plus width, so the +1 reaches the cell's far edge and the lines of
            // neighbouring cells join into one.
            const int y = option.rect.bottom();
            painter->drawLine(option.rect.left(), y, option.rect.right() + 1, y);
            painter->restore();
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Widens the base hint by both insets, so text narrowed by the inset still has the room it
        // would have in a plain cell.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kCellInset, 0);
    }

private:
    static constexpr int kCellInset = 6; // as the header's cells
};

// The two new-operation dialogs, shown over the page.
class PageOperationDialogs : public FinanceOperationDialogs {
public:
    // The page is held as a QPointer, so it reads null rather than dangling once the page is
    // deleted.
    explicit PageOperationDialogs(QPointer<QWidget> page)
        : page_(std::move(page))
    { }

    // Each call builds a new dialog with no parent, and shown hands it to appShowDialog over the
    // page.
    QCoro::Task<Closing> income() override { return shown(new IncomeActionDialog); }
    QCoro::Task<Closing> outcome() override
    {
        return shown(new OutputProductsFinanceDialog(QStringLiteral("Chiqim")));
    }

private:
    QCoro::Task<Closing> shown(QWidget* dialog)
    {
        // DialogAnswer decides the task's result from the dialog and its showing.
        // Closing::dismissed is the value tied to the dialog, and Closing::closed the one given
        // with the show.
        DialogAnswer<Closing> answer;
        answer.attach(dialog, Closing::dismissed);
        return answer.wait(appShowDialog(dialog, page_), Closing::closed);
    }

    QPointer<QWidget> page_;
};

} // namespace

FinancePage::FinancePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FinancePage"));
    // The bloc is created first, before any tap lambda below takes a weak_ptr to it. Its dialogs
    // object points back at this page.
    bloc_ = std::make_shared<FinanceBloc>(
        std::make_shared<PageOperationDialogs>(QPointer<QWidget>(this)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new LogoWidget(120));
    bar->addSpacing(16);
    bar->addWidget(new NetworkIndicator);
    bar->addStretch(1);
    column->addLayout(bar);

    auto* backFace = new QWidget;
    auto* backRow = new QHBoxLayout(backFace);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->addWidget(new BackArrowIcon(AppColors::panelText));
    auto* backTitle = financeLabel(QString(), 22, true);
    backRow->addWidget(backTitle);
    // Tapping the back row pops the current route.
    back_ = new AppTap(backFace, {.onTap = [] { AppNavigation::pop(); }});
    back_->setObjectName(QStringLiteral("financeBack"));
    // On a language change the title is reset, and the accessible name is kept equal to the
    // visible title.
    followLanguage(backTitle, [backTitle, back = back_] {
        backTitle->setText(localized(texts::kFinanceManagement));
        back->setAccessibleName(localized(texts::kFinanceManagement));
    });
    auto* backLine = new QHBoxLayout;
    backLine->addWidget(back_);
    backLine->addStretch(1);
    column->addLayout(backLine);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("financePanel"));
    panel->setStyleSheet(QStringLiteral("#financePanel { background: %1; border-radius: 12px; }")
                             .arg(AppColors::css(AppColors::white)));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(16, 16, 16, 16);
    auto* filters = new QHBoxLayout;
    // Filled in the order all, income, outcome. chip() and render index chips_ and chipFaces_ by
    // the enum's integer value, so this order must match those values.
    for (FinanceSortType type :
        {FinanceSortType::all, FinanceSortType::income, FinanceSortType::outcome}) {
        auto* face = new FinanceChip(chipLabel(type));
        chipFaces_.push_back(face);
        // The lambda holds only a weak_ptr, so a tap after the bloc is gone does nothing, and the
        // tap never keeps the bloc alive.
        auto* tap = new AppTap(face, {.onTap = [b = std::weak_ptr(bloc_), type] {
            if (auto bloc = b.lock()) {
                bloc->add(FinanceChooseEvent {type});
            }
        }});
        // The object name carries the enum's integer value, e.g. financeChip0 for the first chip
        // of the loop.
        tap->setObjectName(QStringLiteral("financeChip%1").arg(static_cast<int>(type)));
        followLanguage(tap, [tap, face, type] {
            face->setLabel(chipLabel(type));
            tap->setAccessibleName(chipLabel(type));
        });
        chips_.push_back(tap);
        filters->addWidget(tap);
    }
    filters->addStretch(1);
    // Builds one action button, true for income and false for outgoing. Both are added to the
    // filter row after its stretch, so they sit at its right end.
    const auto actionButton = [&](bool income) {
        // A plus or a minus mark, then the word, white on green or red.
        auto* face = new QWidget;
        face->setObjectName(
            income ? QStringLiteral("financeIncomeFace") : QStringLiteral("financeOutcomeFace"));
        auto* faceRow = new QHBoxLayout(face);
        faceRow->setContentsMargins(16, 10, 16, 10);
        faceRow->setSpacing(8);
        auto* mark = new PlainTextLabel;
        mark->setObjectName(QStringLiteral("financeActionIcon"));
        mark->setPixmap(
            ToImageExtention::toTintedSvg(income ? QStringLiteral("assets/icons/plus.svg")
                                                 : QStringLiteral("assets/icons/minus.svg"),
                QSize(18, 18), AppColors::white));
        faceRow->addWidget(mark);
        auto* word = financeLabel(QString(), 15, true, AppColors::white);
        faceRow->addWidget(word);
        face->setAutoFillBackground(true);
        QPalette p = face->palette();
        p.setColor(QPalette::Window, income ? AppColors::success : AppColors::danger);
        face->setPalette(p);
        // A tap only posts FinanceActionEvent with the kind; nothing is opened here.
        auto* tap = new AppTap(face, {.onTap = [b = std::weak_ptr(bloc_), income] {
            if (auto bloc = b.lock()) {
                bloc->add(FinanceActionEvent {income});
            }
        }});
        tap->setObjectName(
            income ? QStringLiteral("financeIncome") : QStringLiteral("financeOutcome"));
        followLanguage(tap, [tap, word, income] {
            // The buttons reuse the chip words, so income reads kIncome and outgoing reads kOutgo.
            const QString text
                = chipLabel(income ? FinanceSortType::income : FinanceSortType::outcome);
            word->setText(text);
            tap->setAccessibleName(text);
        });
        filters->addWidget(tap);
        return tap;
    };
    income_ = actionButton(true);
    outcome_ = actionButton(false);
    panelColumn->addLayout(filters);
    // The column header stands between two dividers.
    panelColumn->addSpacing(8);
    panelColumn->addWidget(new AppDivider(AppColors::panelBorder));

    model_ = new FinanceTableModel;
    // Parented to the page so the page deletes it; a view does not own the model it is given.
    model_->setParent(this);
    // The column heads and the words of the rows are read in the language of the moment.
    if (auto* language = LanguageProvider::instance()) {
        // The model's texts depend on the current language. On a change, every header section and
        // every cell is announced as changed, so the view asks for them again.
        connect(language, &LanguageProvider::changed, model_, [model = model_] {
            emit model->headerDataChanged(Qt::Horizontal, 0, FinanceTableModel::kColumns - 1);
            // With no rows, index(rowCount() - 1, …) would be index(-1, …), which is invalid, so
            // the cell signal is skipped.
            if (model->rowCount() > 0) {
                emit model->dataChanged(model->index(0, 0),
                    model->index(model->rowCount() - 1, FinanceTableModel::kColumns - 1));
            }
        });
    }
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("financeTable"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setItemDelegate(new FinanceRowDelegate(table_));
    // The table only displays: it has no selection, takes no focus and allows no editing.
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    // All columns stretch except column 0, which is fixed at 56 px. The Fixed mode for column 0
    // must come after the global Stretch to override it.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table_->horizontalHeader()->resizeSection(0, 56);
    QFont headerFont = table_->horizontalHeader()->font();
    headerFont.setBold(true);
    table_->horizontalHeader()->setFont(headerFont);
    // Each header cell is followed by a thin separator; the divider under the header is the
    // header's own bottom line, in the divider's colour.
    table_->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: %1; border: none; padding: 8px 6px; font-weight: 700;"
        " border-right: 1px solid %2; border-bottom: 1px solid %2; }")
                                                  .arg(AppColors::css(AppColors::white),
                                                      AppColors::css(AppColors::panelBorder)));
    panelColumn->addWidget(table_, 1);
    column->addWidget(panel, 1);

    // The listenable is kept so the destructor can remove listener_ from it.
    listenable_ = NuskBoxes::getFinanceOperations().listenable();
    // A notice arriving after the page is gone is dropped. Otherwise the reload is scheduled
    // through reloadLater_ rather than run here.
    listener_ = listenable_->addListener([self = QPointer(this)] {
        if (self) {
            self->reloadLater_.schedule();
        }
    });
    bloc_->listen(this, [this](const FinanceState& s) { render(s); });
    // Applies the starting state at once, so the chips and rows are filled at construction.
    render(bloc_->state());
}

FinancePage::~FinancePage()
{
    // The store listener is removed before the bloc closes, so no further box notice reaches this
    // page.
    listenable_->removeListener(listener_);
    bloc_->close();
}

void FinancePage::reload()
{
    // The filter narrows the list to the records of its kind.
    const FinanceSortType sort = bloc_->state().sortType;
    std::vector<FinanceOperationModel> rows;
    for (const FinanceOperationModel& op : NuskBoxes::getFinanceOperations().values()) {
        // With sort outcome, only rows with isIncome false are kept; with all, every row is kept.
        if (sort == FinanceSortType::all || op.isIncome == (sort == FinanceSortType::income)) {
            rows.push_back(op);
        }
    }
    // The table's rows are replaced as a whole on each reload.
    model_->setRows(std::move(rows));
}

void FinancePage::render(const FinanceState& s)
{
    for (FinanceSortType type :
        {FinanceSortType::all, FinanceSortType::income, FinanceSortType::outcome}) {
        // Exactly one chip face is marked chosen: the one equal to the state's sort type.
        chipFaces_[static_cast<std::size_t>(type)]->setChosen(type == s.sortType);
    }
    // Every state change rereads the box, so a new filter is applied at once.
    reload();
}

void registerFinanceScreens()
{
    // The registry gets a factory, and each call builds a new page without a parent.
    PageRegistry::set(AppPage::finance, [] { return new FinancePage; });
}

} // namespace zorv
