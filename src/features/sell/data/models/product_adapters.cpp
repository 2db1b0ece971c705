#include "features/sell/data/models/product_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"

namespace zorv {

using nusk::RecordFields;
using nusk::RecordWriter;

int ProductModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductModel;
}

ProductModel ProductModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return ProductModel {
        .id = f.required<std::int64_t>(1),
        .name = f.required<std::string>(2),
        .barcode = f.required<std::string>(3),
        .flagA = f.required<bool>(4),
        .refIdA = f.required<std::int64_t>(5),
        .refIdB = f.required<std::int64_t>(6),
        .refIdC = f.required<std::int64_t>(7),
        .textA = f.required<std::string>(8),
        .sku = f.required<std::string>(9),
        .flagB = f.required<bool>(10),
        .textB = f.required<std::string>(11),
        .size = f.required<ProductSizeModel>(12),
        .numberA = f.required<std::int64_t>(13),
        .textC = f.required<std::string>(14),
        .packages = f.required<std::vector<ProductPackageModel>>(15),
        .images = f.required<std::vector<ImageModel>>(16),
        .productStore = f.required<ProductStoreModel>(17),
        .measurementUnit
        = std::make_shared<const MeasurementUnitModel>(f.required<MeasurementUnitModel>(18)),
        .tax = f.required<TaxModel>(19),
        .box = std::make_shared<const BoxModel>(f.required<BoxModel>(20)),
    };
}

void ProductModelAdapter::writeValue(store::BinaryWriter& writer, const ProductModel& value) const
{
    RecordWriter(writer, 20)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.barcode)
        .field(4, value.flagA)
        .field(5, value.refIdA)
        .field(6, value.refIdB)
        .field(7, value.refIdC)
        .field(8, value.textA)
        .field(9, value.sku)
        .field(10, value.flagB)
        .field(11, value.textB)
        .field(12, value.size)
        .field(13, value.numberA)
        .field(14, value.textC)
        .field(15, value.packages)
        .field(16, value.images)
        .field(17, value.productStore)
        .field(18, *value.measurementUnit)
        .field(19, value.tax)
        .field(20, *value.box);
}

int ProductPackageModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductPackageModel;
}

ProductPackageModel ProductPackageModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::string>(1), f.required<std::string>(3)};
}

void ProductPackageModelAdapter::writeValue(
    store::BinaryWriter& writer, const ProductPackageModel& value) const
{
    RecordWriter(writer, 2).field(1, value.textA).field(3, value.caption);
}

int MeasurementUnitModelAdapter::typeId() const
{
    return nusk::TypeIds::MeasurementUnitModel;
}

MeasurementUnitModel MeasurementUnitModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::string>(2), f.required<std::string>(3),
        f.required<std::int64_t>(4)};
}

void MeasurementUnitModelAdapter::writeValue(
    store::BinaryWriter& writer, const MeasurementUnitModel& value) const
{
    RecordWriter(writer, 4)
        .field(1, value.id)
        .field(2, value.name)
        .field(3, value.code)
        .field(4, value.numberA);
}

int ProductStoreModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductStoreModel;
}

ProductStoreModel ProductStoreModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return ProductStoreModel {
        .id = f.required<std::int64_t>(1),
        .refId = f.required<std::int64_t>(2),
        .textA = f.required<std::string>(3),
        .stock = f.required<double>(4),
        .flagA = f.required<bool>(11),
        .price = f.required<std::int64_t>(5),
        .priceText = f.required<std::string>(6),
        .valueA = f.required<double>(7),
        .textB = f.required<std::string>(8),
        .valueB = f.required<double>(9),
        .textC = f.required<std::string>(10),
    };
}

void ProductStoreModelAdapter::writeValue(
    store::BinaryWriter& writer, const ProductStoreModel& value) const
{
    RecordWriter(writer, 11)
        .field(1, value.id)
        .field(2, value.refId)
        .field(3, value.textA)
        .field(4, value.stock)
        .field(11, value.flagA)
        .field(5, value.price)
        .field(6, value.priceText)
        .field(7, value.valueA)
        .field(8, value.textB)
        .field(9, value.valueB)
        .field(10, value.textC);
}

int TaxModelAdapter::typeId() const
{
    return nusk::TypeIds::TaxModel;
}

TaxModel TaxModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::string>(3), f.required<double>(5)};
}

void TaxModelAdapter::writeValue(store::BinaryWriter& writer, const TaxModel& value) const
{
    RecordWriter(writer, 3).field(1, value.id).field(3, value.textA).field(5, value.percent);
}

int ProductSizeModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductSizeModel;
}

ProductSizeModel ProductSizeModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::int64_t>(2), f.required<std::int64_t>(3)};
}

void ProductSizeModelAdapter::writeValue(
    store::BinaryWriter& writer, const ProductSizeModel& value) const
{
    RecordWriter(writer, 3).field(1, value.sizeA).field(2, value.sizeB).field(3, value.sizeC);
}

int BoxModelAdapter::typeId() const
{
    return nusk::TypeIds::BoxModel;
}

BoxModel BoxModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<std::string>(2), f.required<Number>(3),
        f.required<std::string>(4)};
}

void BoxModelAdapter::writeValue(store::BinaryWriter& writer, const BoxModel& value) const
{
    RecordWriter(writer, 4)
        .field(1, value.id)
        .field(2, value.barcode)
        .field(3, value.quantity)
        .field(4, value.textA);
}

int ImageModelAdapter::typeId() const
{
    return nusk::TypeIds::ImageModel;
}

ImageModel ImageModelAdapter::readValue(store::BinaryReader& reader) const
{
    const auto f = RecordFields::read(reader);
    return {f.required<std::int64_t>(1), f.required<bool>(2), f.required<std::string>(3)};
}

void ImageModelAdapter::writeValue(store::BinaryWriter& writer, const ImageModel& value) const
{
    RecordWriter(writer, 3).field(1, value.id).field(2, value.isMain).field(3, value.path);
}

} // namespace zorv
