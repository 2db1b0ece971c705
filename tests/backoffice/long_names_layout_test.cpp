// A long text from outside (a product, a client, a payment type, a store, a cashier, a remote
// order, who opened the shift) stays within its column: it is cut with an ellipsis or wraps
// there, and every other column of the screen keeps the place and width it has with a short
// text. Each screen is opened once with short texts and once with long ones, at both sizes.
#include "markup_sweep.h"

#include "features/client/presentation/client_search_dialog.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/orders/presentation/order_action_dialogs.h"
#include "features/orders/presentation/orders_dialog.h"
#include "features/payment/presentation/payment_page.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/report/domain/report_type.h"
#include "features/sell/presentation/bloc/sell_bloc.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <map>

namespace zorv {
namespace {

using test::click;
using test::Markup;
using test::MarkupSweep;

// Where each shown widget stands across the window: its left edge and width, by its place in
// the tree (the same screen made twice has the same tree). A list's rows are painted: their
// places count too, and so do their pictures.
struct Columns {
    std::map<QString, std::pair<int, int>> extents;
    std::map<QString, QImage> rows;
};

QString placeOf(const QWidget* w, const QWidget* root)
{
    QStringList steps;
    for (const QWidget* at = w; at && at != root; at = at->parentWidget()) {
        int index = 0;
        if (const QWidget* parent = at->parentWidget()) {
            for (const QObject* sibling : parent->children()) {
                if (sibling == at) {
                    break;
                }
                if (sibling->metaObject() == at->metaObject()) {
                    ++index;
                }
            }
        }
        steps.prepend(QStringLiteral("%1#%2[%3]")
                          .arg(QString::fromLatin1(at->metaObject()->className()), at->objectName())
                          .arg(index));
    }
    return steps.join(QLatin1Char('/'));
}

// The status bar's pairs give the room their texts do not need to a pair whose text is cut,
// each up to its own width: they are checked apart (no text of ours is cut).
bool inStatusBar(const QWidget* w)
{
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (at->objectName() == QStringLiteral("BottomLayerOfSellPage")) {
            return true;
        }
    }
    return false;
}

Columns columnsOf(QWidget* root)
{
    Columns columns;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->isWindow() || inStatusBar(w)) {
            continue;
        }
        const QString place = placeOf(w, root);
        const QPoint at = w->mapTo(root, QPoint(0, 0));
        columns.extents[place] = {at.x(), w->width()};
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model()) {
            continue;
        }
        const QImage picture = view->viewport()->grab().toImage();
        const int last = view->model()->columnCount() - 1;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QRect rect = view->visualRect(view->model()->index(row, 0))
                                   .united(view->visualRect(view->model()->index(row, last)))
                                   .intersected(view->viewport()->rect());
            const QString rowPlace = place + QStringLiteral("/row%1").arg(row);
            columns.extents[rowPlace] = {rect.x(), rect.width()};
            const qreal ratio = picture.devicePixelRatio();
            columns.rows[rowPlace] = picture.copy(QRect((QPointF(rect.topLeft()) * ratio).toPoint(),
                (QSizeF(rect.size()) * ratio).toSize()));
        }
    }
    return columns;
}

// Where, on a pixel line of a row, the ink of its right half begins: the texts of its other
// columns. The row's middle, where a short text never reaches, gives the line's ground.
int firstInkOfRightHalf(const QImage& row, int y)
{
    const int middle = row.width() / 2;
    for (int x = middle; x < row.width(); ++x) {
        if (row.pixel(x, y) != row.pixel(middle, y)) {
            return x;
        }
    }
    return row.width();
}

// Each pixel line of the row with the long text reads as with the short one from where the
// short one's other columns begin.
bool sameFromTheOtherColumns(const QImage& withShort, const QImage& withLong)
{
    for (int y = 0; y < withShort.height(); ++y) {
        for (int x = firstInkOfRightHalf(withShort, y); x < withShort.width(); ++x) {
            if (withShort.pixel(x, y) != withLong.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

void expectSameColumns(const Columns& withShort, const Columns& withLong, const QString& screen)
{
    SCOPED_TRACE(screen.toStdString());
    EXPECT_EQ(withShort.extents.size(), withLong.extents.size())
        << "the long texts change what is shown";
    int differing = 0;
    for (const auto& [place, extent] : withShort.extents) {
        const auto found = withLong.extents.find(place);
        if (found == withLong.extents.end() || found->second == extent) {
            continue;
        }
        if (++differing <= 12) {
            ADD_FAILURE() << place.toStdString() << " stands at " << extent.first << " + "
                          << extent.second << " with short texts and at " << found->second.first
                          << " + " << found->second.second << " with long ones";
        }
    }
    EXPECT_EQ(differing, 0) << "columns moved by a long text";
    // A painted row's long text ends before the next column's texts: from where they begin,
    // the row reads as it does with the short text.
    for (const auto& [place, shortRow] : withShort.rows) {
        const auto found = withLong.rows.find(place);
        if (found == withLong.rows.end() || found->second.size() != shortRow.size()) {
            continue;
        }
        if (!sameFromTheOtherColumns(shortRow, found->second)) {
            ADD_FAILURE() << place.toStdString()
                          << ": the long text runs into the columns after it (pictures "
                             "long_names_row_*)";
            test::saveToGallery(shortRow, QStringLiteral("long_names_row_short"));
            test::saveToGallery(found->second, QStringLiteral("long_names_row_long"));
        }
    }
}

// In the status bar no text but the long ones is cut.
void expectStatusBarWhole(QWidget* root, const QStringList& cutMayBe)
{
    for (QWidget* w : root->findChildren<QWidget*>(QStringLiteral("BottomLayerOfSellPage"))) {
        for (AppBaseText* text : w->findChildren<AppBaseText*>()) {
            if (!text->isVisibleTo(root) || cutMayBe.contains(text->text())) {
                continue;
            }
            EXPECT_GE(text->width(), text->sizeHint().width())
                << "the status bar cuts \"" << text->text().toStdString() << "\"";
        }
    }
}

// Texts of no more than a word, and texts far wider than any column: a long path without a
// blank (as a name holding a file's place reads) and many words. Each long one holds its short
// one, so a search finds both.
Markup shortTexts(Markup m)
{
    m.product = QStringLiteral("Choy");
    m.otherProduct = QStringLiteral("Non");
    m.client = QStringLiteral("Ali");
    m.surname = QStringLiteral("Vali");
    m.paymentType = QStringLiteral("Naqd");
    m.store = QStringLiteral("Chilonzor");
    m.cashBox = QStringLiteral("Kassa");
    m.cashier = QStringLiteral("Dilnoza");
    m.comment = QStringLiteral("Izoh");
    m.remoteOrder = QStringLiteral("Stol 4");
    m.employee = QStringLiteral("Jasur");
    return m;
}

Markup longTexts(Markup m)
{
    const QString word = QStringLiteral("/tmp/zorv-test-0123456789/ZorvPosKesto/cache/images/"
                                        "big-picture-of-a-product-from-the-back-office.png");
    const QString words = QStringLiteral(
        "Подсолнечное масло дезодорированное рафинированное высшего сорта в бутылке 1 литр");
    m.product = m.product + word + word;
    m.otherProduct = QStringLiteral("Non ") + words + QLatin1Char(' ') + words;
    m.client = QStringLiteral("Aliakbarxo'jayev") + word;
    m.surname = words;
    m.paymentType = QStringLiteral("Naqd") + word;
    m.store = QStringLiteral("Chilonzor") + word;
    m.cashBox = QStringLiteral("Kassa") + word;
    m.cashier = QStringLiteral("Dilnoza") + word;
    m.comment = words + word;
    m.remoteOrder = QStringLiteral("Stol") + word;
    m.employee = QStringLiteral("Jasur") + word;
    return m;
}

class LongNames : public MarkupSweep {
protected:
    // Stores the texts afresh, opens the screen, takes its columns and its picture, and goes
    // back to the sell screen.
    Columns measure(const Markup& texts, const QString& name, const QString& kind,
        const std::function<QWidget*()>& open)
    {
        // Away from the sell screen first, so that no basket of the last run is kept.
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
        till.settle();
        NuskBoxes::getSellState().clear();
        NuskBoxes::getOrders().clear();
        NuskBoxes::getRemoteOrders().clear();
        NuskBoxes::getPrinters().clear();
        test::storeRecords(texts);
        spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::sell)));
        till.settle();
        QWidget* screen = open();
        EXPECT_NE(screen, nullptr) << name.toStdString();
        if (!screen) {
            return {};
        }
        till.settle();
        till.shot(QStringLiteral("long_names_%1_%2").arg(name, kind));
        expectStatusBarWhole(screen, {texts.cashier, texts.client});
        return columnsOf(screen);
    }

    void expectColumnsKept(const QString& name, const std::function<QWidget*()>& open)
    {
        const Columns withShort = measure(shortTexts(markup), name, QStringLiteral("short"), open);
        const Columns withLong = measure(longTexts(markup), name, QStringLiteral("long"), open);
        expectSameColumns(withShort, withLong, name);
    }

    SellPage* sell() const { return test::topRoute<SellPage>(till.navigator()); }

    OrdersDialog* orders() { return till.showDialog<OrdersDialog>(AppPage::ordersDialog); }

    // The basket holds both products, with the client the back office sends.
    void fillBasket()
    {
        for (const auto key : {1, 2}) {
            sell()->bloc().add(
                SellProductPressedEvent {*NuskBoxes::getProducts().get(store::Key(key))});
            till.settle();
        }
    }
};

TEST_P(LongNames, TheOrdersDialogKeepsItsColumns)
{
    expectColumnsKept(QStringLiteral("orders"), [&]() -> QWidget* { return orders(); });
}

TEST_P(LongNames, TheRefundDialogKeepsItsColumns)
{
    expectColumnsKept(QStringLiteral("refund"), [&]() -> QWidget* {
        OrdersDialog* dialog = orders();
        if (!dialog || !dialog->refundButton()) {
            return nullptr;
        }
        click(dialog->refundButton()->tap());
        till.settle();
        return test::topRoute<RefundDialog>(till.navigator());
    });
}

TEST_P(LongNames, TheRemoteOrdersKeepTheirColumns)
{
    expectColumnsKept(QStringLiteral("remote_orders"), [&]() -> QWidget* {
        OrdersDialog* dialog = orders();
        if (!dialog) {
            return nullptr;
        }
        click(dialog->sortButton(OrderSortType::newOrders));
        till.settle();
        return dialog;
    });
}

TEST_P(LongNames, TheBasketAndThePaymentKeepTheirColumns)
{
    expectColumnsKept(QStringLiteral("basket"), [&]() -> QWidget* {
        fillBasket();
        return sell();
    });
    expectColumnsKept(QStringLiteral("payment"), [&]() -> QWidget* {
        fillBasket();
        sell()->bloc().add(SellGoToPaymentPageEvent {});
        till.settle();
        return test::topRoute<PaymentPage>(till.navigator());
    });
}

TEST_P(LongNames, TheClientListAndTheProductSearchKeepTheirColumns)
{
    expectColumnsKept(QStringLiteral("client_search"), [&]() -> QWidget* {
        fillBasket();
        sell()->bloc().add(SellGoToPaymentPageEvent {});
        till.settle();
        auto* payment = test::topRoute<PaymentPage>(till.navigator());
        if (!payment) {
            return nullptr;
        }
        click(payment->clientSearchButton());
        till.settle();
        return test::topRoute<ClientSearchDialog>(till.navigator());
    });
    expectColumnsKept(QStringLiteral("product_search"), [&]() -> QWidget* {
        QWidget* search = PageRegistry::create(
            AppPage::productSearchDialog, std::any(SearchTypeEnum::byProductName));
        spawn(appShowDialog(search, &till.window()));
        till.settle();
        if (auto* field = search->findChild<QLineEdit*>()) {
            test::type(field, QStringLiteral("o"));
        }
        till.advance(std::chrono::seconds(1));
        return search;
    });
}

TEST_P(LongNames, TheReportKeepsItsColumns)
{
    expectColumnsKept(QStringLiteral("x_report"), [&]() -> QWidget* {
        spawn(AppNavigation::pushAndRemoveUntil(
            PageRegistry::create(AppPage::report, ReportType::xReport)));
        till.settle();
        return AppNavigation::navigator().topRoute();
    });
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LongNames,
    ::testing::Combine(::testing::Values(test::kUzbek, test::kRussian), ::testing::Values(0, 1)),
    test::markupSweepName);

} // namespace
} // namespace zorv
