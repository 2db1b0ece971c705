#pragma once

// Every box of the program opened in a temporary data folder of the test's own, change events
// delivered from the event loop as the program does; closed when the stage goes. Helpers seed
// products, categories and preferences.

#include "features/sell/data/models/category_model.h"
#include "features/sell/data/models/product_model.h"
#include "storage/nusk/init_nusk.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/nusk.h"
#include "support/temp_dir.h"
#include "utils/platform/device_info.h"
#include "utils/pref/pref.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <string>

namespace zorv::test {

class SellBoxesStage {
public:
    SellBoxesStage()
    {
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(dir_.path());
    }
    ~SellBoxesStage() { store::Nusk().close(); }
    SellBoxesStage(const SellBoxesStage&) = delete;
    SellBoxesStage& operator=(const SellBoxesStage&) = delete;

    const std::filesystem::path& folder() const { return dir_.path(); }

    // A product of its own id: name, barcode, price in tiyin and stock; in pieces unless a
    // unit is named; optionally packed in boxes.
    static ProductModel product(std::int64_t id, std::string name, std::string barcode,
        std::int64_t price, double stock, std::string sku = {},
        std::optional<Number> boxSize = std::nullopt)
    {
        ProductModel p = ProductModel().getMock(id);
        p.id = id;
        p.name = std::move(name);
        p.barcode = std::move(barcode);
        p.sku = std::move(sku);
        ProductStoreModel store = p.productStore;
        store.price = price;
        store.stock = stock;
        p.productStore = store;
        if (boxSize) {
            auto box = std::make_shared<BoxModel>();
            box->quantity = *boxSize;
            p.box = box;
        } else {
            p.box = BoxModel::empty();
        }
        return p;
    }

    static void put(const ProductModel& p) { NuskBoxes::getProducts().put(store::Key(p.id), p); }
    static double stockOf(std::int64_t id)
    {
        return NuskBoxes::getProducts().get(store::Key(id))->productStore.stock;
    }

private:
    TempDir dir_;
};

// The same machine at every start, for the start-up's device preferences.
class FixedDevice final : public DeviceInfoSource {
public:
    DeviceData read() override { return DeviceData {"TILL-01", 8, 16384, "Linux", "{0}"}; }
};

} // namespace zorv::test
