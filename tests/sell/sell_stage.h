#pragma once

// The sell controller on real box files: the fourteen boxes opened in a folder of the test's
// own, the program clock held by hand, a window holding the route stack for the controller's
// dialogs and pages, and products put into the box "products".

#include "app/navigation/app_navigation.h"
#include "app/navigation/app_navigator.h"
#include "app/page_registry.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page_dialogs.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/manual_clock.h"

#include "shell/navigator_stage.h"
#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zorv::test {

// Opens the boxes of a data folder on the process-wide root, change notices delivered from the
// event loop as the program delivers them; closes them when it goes.
class OpenBoxes {
public:
    explicit OpenBoxes(const std::filesystem::path& folder)
    {
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(folder);
    }
    ~OpenBoxes()
    {
        drainEvents();
        store::Nusk().close();
    }
    OpenBoxes(const OpenBoxes&) = delete;
    OpenBoxes& operator=(const OpenBoxes&) = delete;
};

inline ProductModel makeProduct(std::int64_t id, double stock, std::int64_t price = 100000,
    std::string barcode = {}, std::string boxBarcode = {})
{
    ProductModel product = ProductModel::empty().getMock(id);
    product.barcode = std::move(barcode);
    product.productStore.stock = stock;
    product.productStore.price = price;
    product.productStore.flagA = true; // a stock write clears it: it shows who wrote
    if (!boxBarcode.empty()) {
        auto box = std::make_shared<BoxModel>();
        box->barcode = std::move(boxBarcode);
        product.box = std::move(box);
    }
    return product;
}

// The quantity dialog as the controller sees it: a plain widget that keeps what it was
// opened with, so a test answers it as a cashier would.
struct QuantityDialogSpy {
    std::optional<OperationOnProductDialogArgs> args;
    QPointer<QWidget> widget;
    int opened = 0;

    std::function<QWidget*(OperationOnProductDialogArgs)> factory()
    {
        return [this](OperationOnProductDialogArgs a) {
            args = std::move(a);
            ++opened;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("QuantityDialog"));
            w->setFixedSize(200, 100);
            widget = w;
            return w;
        };
    }
};

// What a test makes the controller with: its dialogs are the real ones, shown in the stage's
// window, with the test's own quantity and about dialogs.
struct SellStageParams {
    std::function<QWidget*()> context = {};
    std::function<const AppLocalizations*()> texts = {};
    std::optional<SellState> restored = std::nullopt;
    std::function<QWidget*(OperationOnProductDialogArgs)> quantityDialog = {};
    std::function<QWidget*(const QString& productName)> aboutDialog = {};
};

class SellStage : public ::testing::Test {
protected:
    SellStage()
        : boxes_(dir_ / "data")
        , scopedClock_(clock)
    { }
    ~SellStage() override
    {
        if (bloc) {
            bloc->close();
        }
        // Waits still pending resume, find the controller closed and end.
        clock.advance(std::chrono::seconds(5));
        drainEvents();
        bloc.reset();
        for (AppPage page : {AppPage::payment, AppPage::clientSearchDialog,
                 AppPage::productSearchDialog, AppPage::syncDialog, AppPage::ordersDialog,
                 AppPage::settingsDialog, AppPage::finance, AppPage::accessLevel}) {
            PageRegistry::set(page, PageRegistry::Factory {});
        }
    }

    ProductModel put(const ProductModel& product)
    {
        NuskBoxes::getProducts().put(product.id, product);
        return product;
    }
    ProductModel stored(std::int64_t id) { return *NuskBoxes::getProducts().get(id); }
    double stockOf(std::int64_t id) { return stored(id).productStore.stock; }

    std::shared_ptr<SellBloc> makeBloc(SellStageParams params = {})
    {
        if (!params.context) {
            params.context = [this] { return &stage.window(); };
        }
        bloc = std::make_shared<SellBloc>(
            SellBlocParams {.dialogs = std::make_shared<SellPageDialogs>(
                                SellPageDialogs::Widgets {.context = std::move(params.context),
                                    .quantityDialog = std::move(params.quantityDialog),
                                    .aboutDialog = std::move(params.aboutDialog)}),
                .texts = std::move(params.texts),
                .restored = std::move(params.restored)});
        return bloc;
    }
    const SellState& state() const { return bloc->state(); }

    // The quantity of a product's line in the current tab, none without a line.
    std::optional<Number> line(std::int64_t productId) const
    {
        const Number* q = bloc->state().currentTab.basket.find(productId);
        return q ? std::optional<Number>(*q) : std::nullopt;
    }

    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        drainEvents();
    }

    // The topmost route's widget, when it is of the type.
    template <class W> W* top() { return qobject_cast<W*>(stage.navigator().topRoute()); }
    QString topName() const
    {
        QWidget* top = const_cast<SellStage*>(this)->stage.navigator().topRoute();
        return top ? top->objectName() : QString();
    }
    bool waitForTop(const QString& name)
    {
        return waitUntil([&] { return topName() == name; });
    }
    bool waitForRoutes(int count)
    {
        return waitUntil([&] { return stage.navigator().routeCount() == count; });
    }

    TempDir dir_;
    OpenBoxes boxes_;
    ManualClock clock;
    ScopedClock scopedClock_;
    NavigatorStage stage;
    CapturedAsyncErrors errors;
    std::shared_ptr<SellBloc> bloc;
};

} // namespace zorv::test
