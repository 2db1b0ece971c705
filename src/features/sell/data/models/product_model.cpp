/*
 * Gives the product models their shared defaults and their behaviour. It holds the single empty
 * unit, box and product, the sample price, and copying with a new price-and-stock record. It also
 * turns a product into an order line or a list row and writes stock changes into the box
 * "products". A stock change runs through updateStock(), which counts in thousandths and then
 * saves the changed product.
 */
#include "features/sell/data/models/product_model.h"

#include "features/payment/data/models/order_parts.h"
#include "storage/nusk/box_names.h"
#include "store/nusk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorv {

const std::shared_ptr<const MeasurementUnitModel>& MeasurementUnitModel::empty()
{
    // One shared read-only object for every product built with defaults. The product's defaulted
    // equality compares these pointers, so such products compare equal on this field.
    static const auto unit = std::make_shared<const MeasurementUnitModel>();
    return unit;
}

const std::shared_ptr<const BoxModel>& BoxModel::empty()
{
    static const auto box = std::make_shared<const BoxModel>();
    return box;
}

ProductStoreModel ProductStoreModel::updateStock(double newStock) const
{
    ProductStoreModel changed = *this;
    changed.stock = newStock;
    changed.flagA = false;
    return changed;
}

const ProductStoreModel& ProductStoreModel::sample()
{
    static const ProductStoreModel store = [] {
        ProductStoreModel s;
        s.price = 1000000;
        s.priceText = "10 000";
        return s;
    }();
    return store;
}

const ProductModel& ProductModel::empty()
{
    static const ProductModel product;
    return product;
}

ProductModel ProductModel::getMock(std::optional<std::int64_t> index) const
{
    // Starting from empty() gives the sample the shared empty unit and box and the sample price of
    // 10 000.
    ProductModel sample = empty();
    sample.id = index.value_or(0);
    sample.name = toString() + " name " + (index ? std::to_string(*index) : std::string());
    return sample;
}

ProductModel ProductModel::copyWith(Changes changes) const
{
    ProductModel copy = *this;
    if (changes.productStore) {
        copy.productStore = std::move(*changes.productStore);
    }
    return copy;
}

OrderItemModel ProductModel::toOrderItem(Number quantity) const
{
    // taxValue drops the fraction towards zero: 12.7 percent becomes 12. howManyInBox copies
    // box->quantity even when it is 0 or less.
    return OrderItemModel {
        .productId = id,
        .price = productStore.price,
        .quantity = quantity,
        .totalPrice = lineTotal(productStore.price, quantity),
        .totalDiscount = 0,
        .discounts = {},
        .productName = name,
        .taxValue = static_cast<std::int64_t>(std::trunc(tax.percent)),
        .taxId = tax.id,
        .howManyInBox = box->quantity,
        .isPcs = isPcs(),
    };
}

OrderListItemDataModel ProductModel::toOrderList(Number quantity, bool isLastAdded) const
{
    return OrderListItemDataModel {
        .name = name,
        .price = productStore.price,
        .productId = id,
        .isLastAdded = isLastAdded,
        .quantity = quantity,
        .packages = packages,
    };
}

ProductModel ProductModel::updateStock(bool increase, Number amount) const
{
    // A stock that is not a number counts as available and stays not a number.
    double newStock = productStore.stock;
    // Example: stock 5.5 lowered by 1.25 gives 5500 - 1250 = 4250 thousandths, so 4.25. The sum
    // itself is done in integers.
    if (!std::isnan(newStock)) {
        const std::int64_t stock = quantityInThousandths(productStore.stock);
        const std::int64_t change = quantityInThousandths(amount);
        newStock = fromThousandths(increase ? stock + change : stock - change);
    }
    ProductModel changed = copyWith({.productStore = productStore.updateStock(newStock)});
    store::Nusk().box<ProductModel>(std::string(nusk::BoxNames::products)).put(id, changed);
    return changed;
}

bool ProductModel::isPcs() const
{
    return measurementUnit->code == "pcs";
}

std::optional<Number> ProductModel::getHowManyInbox() const
{
    // Example: a quantity of 12 gives 12; a quantity of 0 or -1 gives no value.
    if (box->quantity.toDouble() > 0)
        return box->quantity;
    return std::nullopt;
}

std::optional<std::string> ProductModel::getMainImagePath() const
{
    // Takes the first image marked main; with none marked, or no images at all, there is no path.
    auto main = std::find_if(
        images.begin(), images.end(), [](const ImageModel& image) { return image.isMain; });
    if (main == images.end())
        return std::nullopt;
    return main->path;
}

} // namespace zorv
