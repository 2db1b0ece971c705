// The sell screen's catalogue views over a box of 100 000 products: opening the product search
// and filtering it per typed character, and the catalogue grid's first frame and its refresh
// after a stock write.
#include "features/common/presentation/widgets/grid_view_widget.h"
#include "features/product_search/presentation/bloc/product_search_bloc.h"
#include "features/product_search/presentation/product_search_dialog.h"
#include "features/sell/data/models/sell_state_nusk_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "features/sell/presentation/widgets/order_list_view.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QMetaObject>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace zorv {
namespace {

// Product ids and store keys run from 1 to this count, so a view that lists every stored product
// has exactly this many rows; three of the benchmarks below check their row counts against it.
constexpr int kPageProducts = 100000;

// One data folder with 100 000 stored products for the whole run.
class CatalogueFolder {
public:
    // A function-local static, built on the first call and shared by every benchmark in the run.
    // Each benchmark calls it before its timed loop, so filling the box is never part of a
    // measured iteration.
    static CatalogueFolder& instance()
    {
        static CatalogueFolder folder;
        return folder;
    }

private:
    CatalogueFolder()
    {
        std::string tmpl
            = (std::filesystem::temp_directory_path() / "zorv-sell-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which gives each run a folder of its own.
        path_ = ::mkdtemp(tmpl.data());
        // Store notices are posted as queued calls on the application object, so they run only
        // when the event loop is processed. That is why the fill and the benchmarks drain events
        // before they check the views.
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(path_);
        // The same size as the windows the benchmarks below resize to.
        SizeConfig::init(1280, 1024);
        const char* words[] = {"Choy", "Non", "Sut", "Yog'", "Шоколад", "Сок", "Guruch", "Un",
            "Qand", "Кофе", "Pishloq", "Tuxum"};
        // A fixed seed, so every run stores the same names, stock and prices.
        std::mt19937 random(7);
        auto box = NuskBoxes::getProducts();
        std::vector<std::pair<store::Key, ProductModel>> batch;
        for (int id = 1; id <= kPageProducts; ++id) {
            ProductModel p = ProductModel().getMock(id);
            p.id = id;
            // A name is two of the twelve words around a number below 100 000, for example "Non
            // 4213 Sut". Some words are Cyrillic, so the search benchmark's word "шоколад" has
            // matches to filter.
            p.name = std::string(words[random() % 12]) + " " + std::to_string(random() % 100000)
                + " " + words[random() % 12];
            // The barcode is 4600000000000 plus the id, so id 1 gives "4600000000001": thirteen
            // digits, each one distinct.
            p.barcode = std::to_string(4600000000000LL + id);
            p.sku = "SKU-" + std::to_string(id);
            ProductStoreModel s = p.productStore;
            // Stock is 0 to 499 and the price is 0 to 9 999 999.
            s.stock = static_cast<double>(random() % 500);
            s.price = static_cast<std::int64_t>(random() % 10000000);
            p.productStore = s;
            batch.emplace_back(store::Key(id), std::move(p));
            // The products are written in batches of 5000, which makes twenty putAll calls for 100
            // 000 products. The queued notices are run after each batch, so they do not pile up
            // until the end.
            if (batch.size() == 5000) {
                box.putAll(std::move(batch));
                batch.clear();
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
    }
    // Runs at program exit. The store is closed before its folder is removed.
    ~CatalogueFolder()
    {
        store::Nusk().close();
        std::filesystem::remove_all(path_);
    }
    std::filesystem::path path_;
};

void drainPageEvents()
{
    // Three passes, so that events posted while earlier ones are handled get run too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

void BM_ProductSearchOpenTo100000Rows(benchmark::State& state)
{
    CatalogueFolder::instance();
    drainPageEvents();
    QWidget window;
    window.resize(1280, 1024);
    window.show();
    for (auto _ : state) {
        // The dialog is parented to the window but is deleted explicitly at the end of each
        // iteration.
        auto* dialog = new ProductSearchDialog(SearchTypeEnum::byProductName, &window);
        dialog->resize(dialog->sizeHint());
        dialog->show();
        // Grabbing forces a layout and a paint, so the time runs up to a drawn first frame.
        const QImage frame = dialog->grab().toImage(); // the first frame, rows laid out
        benchmark::DoNotOptimize(frame.constBits());
        // The row check, the deletion and the drain are paused, so only the opening to the first
        // frame is timed.
        state.PauseTiming();
        if (dialog->list()->model()->rowCount() != kPageProducts) {
            state.SkipWithError("not every product is listed");
        }
        delete dialog;
        drainPageEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductSearchOpenTo100000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

// One typed character: the first one scans all names, the next ones narrow the last rows.
void BM_ProductSearchTypedCharacter(benchmark::State& state)
{
    CatalogueFolder::instance();
    // Built once, outside the loop, and shared by every bloc that is made in the loop.
    auto catalogue = SearchCatalogue::fromBox(SearchTypeEnum::byProductName);
    const QString word = QStringLiteral("шоколад");
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bloc = std::make_shared<ProductSearchBloc>(
            catalogue, SearchTypeEnum::byProductName, [](std::optional<ProductModel>) {});
        // The earlier prefixes are typed while timing is paused. With Arg 3, "ш" and "шо" are
        // untimed and only "шок" is measured, so it narrows rows that are already filtered.
        for (int i = 1; i < length; ++i) {
            bloc->add(ProductsSearchTypeEvent {word.left(i)});
        }
        state.ResumeTiming();
        bloc->add(ProductsSearchTypeEvent {word.left(length)});
        benchmark::DoNotOptimize(bloc->state().count());
        state.PauseTiming();
        bloc->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductSearchTypedCharacter)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_CatalogueGridFirstFrameOf100000Products(benchmark::State& state)
{
    CatalogueFolder::instance();
    // The grid is built inside the loop, so its destruction at the end of each iteration is timed
    // as well.
    for (auto _ : state) {
        GridViewWidget grid;
        grid.resize(700, 800);
        grid.setContent({.status = SellStateStatus::product});
        grid.show();
        const QImage frame = grid.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (grid.gridModel()->rowCount() != kPageProducts) {
            state.SkipWithError("not every product is shown");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogueGridFirstFrameOf100000Products)->Unit(benchmark::kMillisecond)->Iterations(5);

// A stock write of a shown product: the write, its change notice and the one cell's repaint.
void BM_CatalogueGridStockWriteRefreshesOneCell(benchmark::State& state)
{
    CatalogueFolder::instance();
    GridViewWidget grid;
    grid.resize(700, 800);
    grid.setContent({.status = SellStateStatus::product});
    grid.show();
    (void)grid.grab();
    const int rebuilds = grid.gridModel()->rebuilds();
    auto box = NuskBoxes::getProducts();
    ProductModel p = *box.get(store::Key(1));
    for (auto _ : state) {
        // p takes the returned model, so each iteration writes from the result of the previous
        // write.
        p = p.updateStock(false, Number(std::int64_t {1}));
        // Runs the queued change notice before the repaint, so the repaint draws the new stock.
        drainPageEvents();
        grid.viewport()->repaint();
    }
    // Checked once after all 50 writes. A single rebuild in any iteration marks the run as failed.
    if (grid.gridModel()->rebuilds() != rebuilds) {
        state.SkipWithError("a stock write rebuilt the grid");
    }
}
BENCHMARK(BM_CatalogueGridStockWriteRefreshesOneCell)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The sell screen made as the access screen hands over, to its first frame: with the grid on
// the categories (a fresh start) and restored on every product of the box.
void BM_SellPageOpenToFirstFrame(benchmark::State& state)
{
    CatalogueFolder::instance();
    Pref::setBool(PrefKeys::askForCount, false);
    // Arg 0 opens on a fresh start with the grid on the categories. Arg 1 restores a state that
    // shows every product.
    const bool allProducts = state.range(0) == 1;
    NuskBoxes::getCategories().put(store::Key(1), CategoryModel(1, "Hammasi", nullptr, 0, {}));
    drainPageEvents();
    SellState saved;
    if (allProducts) {
        // The category is read back from the box, so the saved state holds the stored category.
        const CategoryModel all = *NuskBoxes::getCategories().get(store::Key(1));
        saved = saved.copyWith({.status = SellStateStatus::product,
            .currentCategory = AnyCategoryModel(all),
            .categoryPath = std::vector<AnyCategoryModel> {all}});
    }
    // The state is stored under key 0 before any page is made, so each page in the loop opens on
    // it.
    NuskBoxes::getSellState().put(store::Key(0), SellStateNuskModel::fromState(saved));
    drainPageEvents();
    for (auto _ : state) {
        SellPage page;
        page.resize(1280, 1024);
        page.show();
        const QImage frame = page.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Only the restored case must list all 100 000 products.
        if (allProducts && page.grid()->gridModel()->rowCount() != kPageProducts) {
            state.SkipWithError("the restored grid does not show every product");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SellPageOpenToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A tap on a product of the grid until its basket line is drawn: the stock write, the new
// state, the order list and the grid's one cell.
void BM_SellPageProductTapToBasketLine(benchmark::State& state)
{
    CatalogueFolder::instance();
    Pref::setBool(PrefKeys::askForCount, false);
    Pref::setBool(PrefKeys::isNegativeSold, true);
    SellPage page;
    page.resize(1280, 1024);
    page.show();
    (void)page.grab();
    std::int64_t id = 1;
    for (auto _ : state) {
        const ProductModel product = *NuskBoxes::getProducts().get(store::Key(id));
        page.bloc().add(SellProductPressedEvent {product});
        drainPageEvents();
        // The repaint draws the new line inside the timed part.
        page.orderList()->list()->viewport()->repaint();
        state.PauseTiming();
        if (page.orderList()->model()->rowCount() == 0) {
            state.SkipWithError("no basket line");
        }
        // The id cycles from 1 to 50: 49 gives 50, and 50 gives 50 % 50 + 1 = 1.
        id = id % 50 + 1; // lines of up to fifty products
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SellPageProductTapToBasketLine)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
} // namespace zorv
