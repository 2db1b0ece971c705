// The sell screen's layout at every screen size a till has, in both languages, over names of
// every length (Latin, Cyrillic, without blanks) and figures of every size: the basket pane
// keeps its 18 of the 34 parts, the breadcrumb cuts its names within its own pane, every figure
// of the basket rows and the totals is drawn whole in its cell (measured with the font it is
// drawn in), and every grid shows 4 columns with each cell in reach of its scroll bar.
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/categories_path_widget.h"
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/custom_category/presentation/custom_categories_part.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/widgets/calculation_part.h"
#include "features/sell/presentation/widgets/order_list_view.h"

#include "sell_screen.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>

#include <map>

namespace zorv {
namespace {

using test::waitUntil;

constexpr test::ScreenSize kTillScreens[] = {
    {1024, 768}, {1280, 800}, {1280, 1024}, {1366, 768}, {1600, 900}, {1680, 1050}, {1920, 1080}};

constexpr int kProducts = 40;

// How far the basket pane may stand from its 18 parts of the two panes' width.
constexpr int kShareSlack = 2;

enum class Script { latin, cyrillic, noBlanks };
constexpr Script kScripts[] = {Script::latin, Script::cyrillic, Script::noBlanks};
constexpr int kNameLengths[] = {0, 1, 12, 30, 45, 60, 90, 120};

// A name of `length` characters in the script, as a back office may send it.
std::string nameOf(Script script, int length)
{
    const QString pattern = script == Script::latin
        ? QStringLiteral("Shokoladli muzqaymoq vanil ta'mli katta oilaviy qadoq ")
        : script == Script::cyrillic
        ? QStringLiteral("Мороженое шоколадное с ванилью в большой семейной упаковке ")
        : QStringLiteral("ШОКОЛАДНОЕ_МОРОЖЕНОЕ/ZorvPosKesto-MAHSULOT-WWW-");
    QString name;
    while (name.size() < length) {
        name += pattern;
    }
    return name.left(length).toStdString();
}

// A basket line: the product's price in tiyin and its quantity, as tenths (15 is 1.5).
struct Line {
    std::int64_t price;
    std::int64_t quantityTenths;
};

// Product d (1 to 13) costs d nines and 98 tiyin; its line takes 12 of it, but 1.5 of the
// five-digit one and 1 of the largest two, so that no line sum nor total passes 13 digits.
Line lineOf(int digits)
{
    std::int64_t whole = 0;
    for (int i = 0; i < digits; ++i) {
        whole = whole * 10 + 9;
    }
    const std::int64_t quantity = digits == 5 ? 15 : digits >= 12 ? 10 : 120;
    return {whole * 100 + 98, quantity};
}

std::int64_t sumOf(const Line& line)
{
    return line.price * line.quantityTenths / 10; // the prices are even: the sums are whole
}

QString quantityText(const Line& line)
{
    return line.quantityTenths % 10 == 0
        ? QString::number(line.quantityTenths / 10)
        : QStringLiteral("%1.%2").arg(line.quantityTenths / 10).arg(line.quantityTenths % 10);
}

Number quantityOf(int digits)
{
    const Line line = lineOf(digits);
    return line.quantityTenths % 10 == 0 ? Number(line.quantityTenths / 10)
                                         : Number(static_cast<double>(line.quantityTenths) / 10);
}

ProductModel productOf(int digits)
{
    ProductModel p = ProductModel().getMock(digits);
    p.id = digits;
    p.name = nameOf(kScripts[digits % 3], kNameLengths[digits % 8]);
    p.barcode = "48" + std::to_string(1000 + digits);
    ProductStoreModel s = p.productStore;
    s.price = lineOf(digits).price;
    s.stock = 1000;
    p.productStore = s;
    return p;
}

// The amount a figure's text reads, in hundredths, whatever blanks group its digits; -1 when
// it holds anything but digits, blanks and one point with two digits after it.
std::int64_t hundredthsOf(const QString& text)
{
    QString digits;
    int point = -1;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += c;
        } else if (c == QLatin1Char('.') && point < 0) {
            point = static_cast<int>(digits.size());
        } else if (!c.isSpace()) {
            return -1;
        }
    }
    if (digits.isEmpty() || (point >= 0 && digits.size() - point != 2)) {
        return -1;
    }
    return digits.toLongLong() * (point < 0 ? 100 : 1);
}

int advanceOf(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

class SellLayout : public ::testing::TestWithParam<std::tuple<test::ScreenSize, QString>> {
protected:
    SellLayout()
        : sell(std::get<0>(GetParam()), 0, std::get<1>(GetParam()))
    {
        for (int digits = 1; digits <= 13; ++digits) {
            NuskBoxes::getProducts().put(store::Key(digits), productOf(digits));
        }
        // More products for the grids, never in a basket.
        for (int id = 14; id <= kProducts; ++id) {
            NuskBoxes::getProducts().put(store::Key(id), test::olma(id));
        }
        for (int i = 1; i <= 13; ++i) {
            NuskBoxes::getCategories().put(store::Key(i),
                CategoryModel(i, nameOf(kScripts[i % 3], kNameLengths[i % 8]), nullptr, 13, {}));
        }
        // Local catalogues of long names in the strip under the grid.
        NuskBoxes::getCustomCategories().put(
            store::Key(1), CustomCategoryModel(1, nameOf(Script::cyrillic, 120), {1, 2}));
        NuskBoxes::getCustomCategories().put(
            store::Key(2), CustomCategoryModel(2, nameOf(Script::noBlanks, 120), {3}));
        test::drainEvents();
    }

    SellPage* page() const { return sell.page; }
    const SellState& state() const { return page()->bloc().state(); }

    void open(const AnyCategoryModel& c, SellStateStatus status, std::size_t pathLength)
    {
        page()->bloc().add(SellCategoryPressedEvent {c});
        ASSERT_TRUE(waitUntil([&] {
            return state().status == status && state().categoryPath.size() == pathLength
                && state().currentCategory == c;
        }));
        test::drainEvents();
    }

    // The basket pane and the catalogue pane as the cashier sees them: the order list and the
    // grid fill their panes' widths.
    void expectShares(const char* after)
    {
        SCOPED_TRACE(after);
        const int basket = page()->orderList()->width();
        const int catalogue = page()->grid()->width();
        EXPECT_NEAR(basket, (basket + catalogue) * 18.0 / 34.0, kShareSlack)
            << "basket " << basket << ", catalogue " << catalogue;
        EXPECT_EQ(page()->calculation()->width(), basket) << "the totals fill the basket pane";
        if (startBasket > 0) {
            EXPECT_NEAR(basket, startBasket, kShareSlack) << "as wide as on an empty screen";
        }
        // The strip of local catalogues scrolls where it is short of room: its add button
        // keeps its one line.
        if (AppAddNewButton* add = page()->customCategories()->addButton()) {
            EXPECT_GE(add->width(), add->sizeHint().width()) << "\"Yangi katalog\" squeezed";
        }
        // Nothing of the catalogue pane reaches out of it.
        for (QWidget* w : {static_cast<QWidget*>(page()->path()),
                 static_cast<QWidget*>(page()->customCategories())}) {
            EXPECT_LE(w->width(), catalogue) << w->objectName().toStdString();
        }
    }

    // The breadcrumb holds within its width; a name that does not fit is cut with "…", and the
    // path's names fit whole whenever their widths together do. A name cut is as wide as the
    // other names cut, and no name that is not cut is wider than one that is.
    void expectPathFits()
    {
        CategoriesPathWidget* path = page()->path();
        const int room = path->width() - path->homeButton()->width();
        int whole = 0;
        for (PlainTextLabel* label : path->labels()) {
            whole += advanceOf(label->font(), label->text());
        }
        int cutWidth = -1;
        for (PlainTextLabel* label : path->labels()) {
            const QRect at(label->mapTo(path, QPoint(0, 0)), label->size());
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_LE(at.right(), path->width() - 1) << "within the breadcrumb";
            EXPECT_GE(at.left(), path->homeButton()->width()) << "after \"Barchasi\"";
            const QString shown = label->shownText();
            EXPECT_LE(advanceOf(label->font(), shown), label->contentsRect().width());
            if (whole <= room) {
                EXPECT_EQ(shown, label->text()) << "the names fit: none is cut";
            }
            if (shown != label->text()) {
                EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
                EXPECT_TRUE(label->text().startsWith(shown.chopped(1)));
                if (cutWidth >= 0) {
                    EXPECT_NEAR(label->width(), cutWidth, 1);
                }
                cutWidth = label->width();
            }
        }
        for (PlainTextLabel* label : path->labels()) {
            if (cutWidth >= 0 && label->shownText() == label->text()) {
                EXPECT_LE(label->width(), cutWidth + 1) << "a whole name wider than a cut one";
            }
        }
    }

    // Each row's figures read what the records hold, to the hundredth, whole, in cells within
    // the row, left to right without overlap, under their titles.
    void expectFiguresWhole(const std::vector<int>& lines, const char* basket)
    {
        SCOPED_TRACE(basket);
        OrderListView* list = page()->orderList();
        ASSERT_TRUE(
            waitUntil([&] { return list->model()->rowCount() == static_cast<int>(lines.size()); }));
        test::drainEvents();
        std::int64_t total = 0;
        int smallest = 99;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const int digits = lines[static_cast<std::size_t>(row)];
            const Line line = lineOf(digits);
            total += sumOf(line);
            SCOPED_TRACE(testing::Message() << "row " << row + 1 << ", " << digits << " digits");
            const auto cells = list->rowCells(row);
            const QRect item = list->list()->visualRect(list->model()->index(row));
            EXPECT_EQ(cells[0].text, QString::number(row + 1));
            EXPECT_EQ(hundredthsOf(cells[2].text), line.price) << cells[2].text.toStdString();
            EXPECT_EQ(cells[3].text, quantityText(line));
            EXPECT_EQ(cells[4].text, QStringLiteral("0"));
            EXPECT_TRUE(cells[5].text.startsWith(QStringLiteral("   ")));
            EXPECT_EQ(hundredthsOf(cells[5].text), sumOf(line)) << cells[5].text.toStdString();
            for (std::size_t i = 0; i < cells.size(); ++i) {
                SCOPED_TRACE(
                    testing::Message() << "column " << i << ": " << cells[i].text.toStdString());
                EXPECT_LE(advanceOf(cells[i].font, cells[i].text), cells[i].rect.width())
                    << "drawn in " << cells[i].font.pixelSize() << " px into "
                    << cells[i].rect.width();
                EXPECT_GE(cells[i].rect.left(), item.left());
                EXPECT_LE(cells[i].rect.right(), item.right());
                if (i + 1 < cells.size()) {
                    EXPECT_LT(cells[i].rect.right(), cells[i + 1].rect.left());
                }
                if (i != 1) {
                    smallest = std::min(smallest, cells[i].font.pixelSize());
                }
                QLabel* title = list->headings()[i];
                EXPECT_EQ(title->mapTo(list, QPoint(0, 0)).x(),
                    list->list()->viewport()->mapTo(list, cells[i].rect.topLeft()).x())
                    << "under its title";
                EXPECT_LE(advanceOf(title->font(), title->text()), title->width())
                    << "the title " << title->text().toStdString() << " is whole";
            }
            EXPECT_LE(advanceOf(cells[1].font, cells[1].text), cells[1].rect.width());
            const QString name = QString::fromStdString(productOf(digits).name);
            EXPECT_TRUE(cells[1].text == name
                || (cells[1].text.endsWith(QStringLiteral("…"))
                    && name.startsWith(cells[1].text.chopped(1))))
                << "the name, whole or cut with an ellipsis";
        }
        EXPECT_GE(smallest, 9) << "a figure drawn too small to read";
        // The totals under the rows: "Summa" and "Jami" whole, and what the lines add up to.
        CalculationPart* totals = page()->calculation();
        EXPECT_EQ(hundredthsOf(totals->totalText()), total);
        EXPECT_EQ(hundredthsOf(totals->jamiText()), total);
        for (QLabel* label : totals->findChildren<QLabel*>()) {
            if (label->isVisibleTo(totals) && !label->text().isEmpty()) {
                EXPECT_LE(advanceOf(label->font(), label->text()), label->contentsRect().width())
                    << "the totals cut \"" << label->text().toStdString() << "\"";
            }
        }
    }

    // The grid shows its cells in 4 columns across its width, and its bar reaches the last.
    void expectFourColumnsInReach(int cells, const char* grid)
    {
        SCOPED_TRACE(testing::Message() << grid << ", " << cells << " cells");
        GridViewWidget* view = page()->grid();
        ASSERT_TRUE(waitUntil([&] { return view->gridModel()->rowCount() == cells; }));
        test::drainEvents();
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(0);
        test::drainEvents();
        const int width = view->viewport()->width();
        EXPECT_GE(view->gridSize().width() * 4, width - 4) << "the columns fill the width";
        const QRect first = view->cellRect(0);
        for (int i = 1; i < std::min(cells, 4); ++i) {
            EXPECT_EQ(view->cellRect(i).top(), first.top()) << "cell " << i + 1 << " in row 1";
            EXPECT_GT(view->cellRect(i).left(), view->cellRect(i - 1).left());
        }
        if (cells > 4) {
            EXPECT_EQ(view->cellRect(4).left(), first.left()) << "the fifth cell starts row 2";
            EXPECT_GT(view->cellRect(4).top(), first.top());
        }
        EXPECT_LE(view->cellRect(std::min(cells, 4) - 1).right(), width - 1);
        // Drawn cells end a row gap short of their grid places.
        const int lastBottom = view->cellRect(cells - 1).bottom() - GridViewWidget::kRowGap;
        const int height = view->viewport()->height();
        if (lastBottom >= height) {
            EXPECT_TRUE(bar->isVisible()) << "the last cell lies below without a bar";
        }
        bar->setValue(bar->maximum());
        test::drainEvents();
        EXPECT_LT(view->cellRect(cells - 1).bottom() - GridViewWidget::kRowGap, height)
            << "the bar does not reach the last cell";
        bar->setValue(0);
    }

    test::SellScreen sell;
    int startBasket = 0;
};

TEST_P(SellLayout, TheBasketKeepsItsShareNoFigureIsCutAndEveryGridShowsFourColumns)
{
    const auto& [screen, language] = GetParam();
    test::drainEvents();
    expectShares("an empty screen");
    startBasket = page()->orderList()->width();

    // Basket 1: figures of 1 to 12 digits; basket 2, in a second tab: one of 13.
    page()->bloc().add(SellAddTabEvent {});
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 1; }));
    std::vector<int> first;
    for (int digits = 1; digits <= 12; ++digits) {
        page()->bloc().add(SellAddProductToCurrentTabEvent {productOf(digits), quantityOf(digits)});
        first.push_back(digits);
    }
    ASSERT_TRUE(waitUntil([&] { return state().currentTab.basket.size() == 12; }));
    expectFiguresWhole(first, "figures of 1 to 12 digits");
    expectShares("figures of 1 to 12 digits");
    page()->bloc().add(SellAddTabEvent {});
    ASSERT_TRUE(waitUntil([&] { return state().tabs.size() == 2; }));
    page()->bloc().add(SellAddProductToCurrentTabEvent {productOf(13), quantityOf(13)});
    expectFiguresWhole({13}, "a figure of 13 digits");
    expectShares("a figure of 13 digits");
    page()->bloc().add(SellChooseTabEvent {state().tabs.front()});
    expectFiguresWhole(first, "back to the first tab");

    // Every name length and script in the breadcrumb, a long one beside a short one, of a
    // category, its subcategory and a local catalogue.
    for (std::size_t s = 0; s < std::size(kScripts); ++s) {
        for (const int length : kNameLengths) {
            const std::string name = nameOf(kScripts[s], length);
            const std::string other = nameOf(kScripts[(s + 1) % 3], 120 - length);
            SCOPED_TRACE(testing::Message()
                << "names of " << length << " and " << 120 - length << " characters: " << name);
            const SubCategoryModel sub(11, other);
            open(CategoryModel(1, name, nullptr, 13, {sub}), SellStateStatus::subCategory, 1);
            expectShares("a category");
            expectPathFits();
            open(sub, SellStateStatus::product, 2);
            expectShares("its subcategory");
            expectPathFits();
            open(CustomCategoryModel(1, name, {1, 2}), SellStateStatus::customCategory, 1);
            expectShares("a local catalogue");
            expectPathFits();
        }
    }
    expectFiguresWhole(first, "after every name");

    // The product grid (every stored product), the categories, subcategories of a category and
    // a local catalogue with its add cell, in counts about the rows' edges.
    page()->bloc().add(SellAllPressedEvent {});
    ASSERT_TRUE(waitUntil([&] { return state().status == SellStateStatus::category; }));
    expectFourColumnsInReach(13, "the categories");
    for (const int count : {1, 3, 4, 5, 8, 12, 13, 16, 17, 40}) {
        std::vector<SubCategoryModel> subs;
        std::vector<std::int64_t> ids;
        for (int i = 0; i < count; ++i) {
            subs.emplace_back(100 + i, nameOf(kScripts[i % 3], kNameLengths[i % 8]));
            ids.push_back(1 + i);
        }
        open(CategoryModel(2, "Shirinliklar", nullptr, count, subs), SellStateStatus::subCategory,
            1);
        expectFourColumnsInReach(count, "the subcategories");
        open(CustomCategoryModel(3, "Tez-tez", ids), SellStateStatus::customCategory, 1);
        expectFourColumnsInReach(count + 1, "a local catalogue");
    }
    open(CategoryModel(1, nameOf(Script::cyrillic, 60), nullptr, 13,
             {SubCategoryModel(11, nameOf(Script::latin, 90))}),
        SellStateStatus::subCategory, 1);
    open(SubCategoryModel(11, nameOf(Script::latin, 90)), SellStateStatus::product, 2);
    expectFourColumnsInReach(kProducts, "the products");
    expectShares("the products");

    test::settleAnimations(sell.window.get());
    test::drainEvents();
    test::saveToGallery(sell.window->grab().toImage(),
        QStringLiteral("sell_layout_%1_%2").arg(screen.name(), language));
}

INSTANTIATE_TEST_SUITE_P(TillScreens, SellLayout,
    testing::Combine(testing::ValuesIn(kTillScreens),
        testing::Values(QStringLiteral("uz"), QStringLiteral("ru"))),
    [](const auto& info) {
        return (std::get<0>(info.param).name() + QLatin1Char('_') + std::get<1>(info.param))
            .toStdString();
    });

} // namespace
} // namespace zorv
