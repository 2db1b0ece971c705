#pragma once

#include "features/common/data/models/money.h"
#include "features/common/data/models/number.h"
#include "features/common/data/models/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

struct OrderItemModel;
struct OrderListItemDataModel;

struct ProductSizeModel {
    std::int64_t sizeA = 0;
    std::int64_t sizeB = 0;
    std::int64_t sizeC = 0;

    bool operator==(const ProductSizeModel&) const = default;
};

struct ProductPackageModel {
    Text textA;
    // Shown under the product's name in the basket row, for the first package.
    Text caption;

    bool operator==(const ProductPackageModel&) const = default;
};

struct ImageModel {
    std::int64_t id = -1;
    bool isMain = false;
    // The picture's network address.
    Text path;

    bool operator==(const ImageModel&) const = default;
};

struct TaxModel {
    std::int64_t id = -1;
    Text textA;
    double percent = 0.0;

    bool operator==(const TaxModel&) const = default;
};

// A unit of measure. It has no value equality: a unit equals only itself, so
// products hold their unit through a shared pointer and copies share it.
struct MeasurementUnitModel {
    std::int64_t id = -1;
    Text name;
    // "pcs" marks a product sold in whole pieces.
    Text code;
    std::int64_t numberA = 0;

    bool operator==(const MeasurementUnitModel& other) const { return this == &other; }

    static const std::shared_ptr<const MeasurementUnitModel>& empty();
};

// The packing box: a carton holding `quantity` units. Like the unit, it
// equals only itself.
struct BoxModel {
    std::int64_t id = -1;
    Text barcode;
    // 0 or less means the product has no packing box.
    Number quantity;
    Text textA;

    bool operator==(const BoxModel& other) const { return this == &other; }

    static const std::shared_ptr<const BoxModel>& empty();
};

// Price and stock of a product.
struct ProductStoreModel {
    std::int64_t id = -1;
    std::int64_t refId = -1;
    Text textA;
    // Fractions occur for units other than pieces; may fall below 0.
    double stock = 0.0;
    bool flagA = false;
    // Hundredths of the currency unit.
    std::int64_t price = 0;
    // Carried as given; nothing derives it from `price`.
    Text priceText;
    double valueA = 0.0;
    Text textB;
    double valueB = 0.0;
    Text textC;

    bool operator==(const ProductStoreModel&) const = default;

    // Every field as before except `stock`, which takes `newStock`, and
    // `flagA`, which becomes false.
    ProductStoreModel updateStock(double newStock) const;

    // Price 10 000 whole units, no stock.
    static const ProductStoreModel& sample();
};

struct ProductModel {
    std::int64_t id = -1;
    Text name;
    Text barcode;
    bool flagA = false;
    std::int64_t refIdA = -1;
    std::int64_t refIdB = -1;
    std::int64_t refIdC = -1;
    Text textA;
    Text sku;
    bool flagB = false;
    Text textB;
    ProductSizeModel size;
    std::int64_t numberA = 0;
    Text textC;
    std::vector<ProductPackageModel> packages;
    std::vector<ImageModel> images;
    ProductStoreModel productStore = ProductStoreModel::sample();
    std::shared_ptr<const MeasurementUnitModel> measurementUnit = MeasurementUnitModel::empty();
    TaxModel tax;
    std::shared_ptr<const BoxModel> box = BoxModel::empty();

    // The unit and the packing box compare by identity (see above).
    bool operator==(const ProductModel&) const = default;

    static const ProductModel& empty();

    std::string toString() const { return "Product"; }
    // A sample product; the receiver's fields play no part.
    ProductModel getMock(std::optional<std::int64_t> index = std::nullopt) const;
    // The fields a copy replaces; a field left empty keeps its value. Every other
    // field, the unit and the packing box objects included, is shared with the receiver.
    struct Changes {
        std::optional<ProductStoreModel> productStore = std::nullopt;
    };
    ProductModel copyWith(Changes changes) const;

    // One order line for `quantity` units; the line's total is the price in
    // tiyin times the quantity to the nearest thousandth, counted exactly and cut
    // towards zero to whole tiyin, once (lineTotal() in money.h).
    OrderItemModel toOrderItem(Number quantity) const;
    OrderListItemDataModel toOrderList(Number quantity, bool isLastAdded) const;

    bool isPcs() const;
    std::optional<Number> getHowManyInbox() const;
    std::optional<std::string> getMainImagePath() const;
    // Puts the product with its stock raised or lowered by `amount` (counted
    // in thousandths) into the box "products" under its id and returns it once
    // written. Starts from this product, not from the box. Throws the write's
    // failure, the box having gone back to what it held.
    ProductModel updateStock(bool increase, Number amount) const;
};

// One row of the sell screen's order list.
struct OrderListItemDataModel {
    std::string name;
    std::int64_t price = 0;
    std::int64_t productId = -1;
    bool isLastAdded = false;
    Number quantity;
    std::vector<ProductPackageModel> packages = {};

    bool operator==(const OrderListItemDataModel&) const = default;
};

} // namespace zorv
