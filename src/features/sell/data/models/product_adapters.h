#pragma once

#include "features/sell/data/models/product_model.h"
#include "store/registry/type_adapter.h"

// The stored forms of a product and its parts. Every field is required. Each
// record is read field by field straight into the record that holds it.
namespace zorv {

// 20 fields, 1 to 20; size, packages, images, price-and-stock, unit, tax and
// packing box as records of their own adapters.
class ProductModelAdapter final : public store::InPlaceTypeAdapterOf<ProductModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ProductModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ProductModel& value) const override;
};

// 2 fields: 1 textA, 3 caption.
class ProductPackageModelAdapter final : public store::InPlaceTypeAdapterOf<ProductPackageModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ProductPackageModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ProductPackageModel& value) const override;
};

// 4 fields, 1 to 4.
class MeasurementUnitModelAdapter final : public store::InPlaceTypeAdapterOf<MeasurementUnitModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, MeasurementUnitModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const MeasurementUnitModel& value) const override;
};

// 11 fields in the order 1, 2, 3, 4, 11, 5 to 10; stock, valueA and valueB
// always as real numbers.
class ProductStoreModelAdapter final : public store::InPlaceTypeAdapterOf<ProductStoreModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ProductStoreModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ProductStoreModel& value) const override;
};

// 3 fields: 1 id, 3 textA, 5 percent (a real number).
class TaxModelAdapter final : public store::InPlaceTypeAdapterOf<TaxModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, TaxModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const TaxModel& value) const override;
};

// 3 fields, 1 to 3.
class ProductSizeModelAdapter final : public store::InPlaceTypeAdapterOf<ProductSizeModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ProductSizeModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ProductSizeModel& value) const override;
};

// 4 fields, 1 to 4; the quantity keeps its kind (integer or real).
class BoxModelAdapter final : public store::InPlaceTypeAdapterOf<BoxModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, BoxModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const BoxModel& value) const override;
};

// 3 fields: 1 id, 2 isMain, 3 path.
class ImageModelAdapter final : public store::InPlaceTypeAdapterOf<ImageModel> {
public:
    int typeId() const override;
    void readInto(store::BinaryReader& reader, ImageModel& out) const override;
    void writeValue(store::BinaryWriter& writer, const ImageModel& value) const override;
};

} // namespace zorv
