/*
 * Stores a product and each record it holds as numbered fields. Every readInto walks the stored
 * fields one by one and sends each known number to the matching member of `out`. It skips unknown
 * numbers, and afterwards requireAll checks that every listed number was met. Every writeValue
 * announces its field count and writes each member under its number; nested records go through
 * their own adapters. Reader and writer must agree: a new field needs its number in the writer, in
 * the reader's switch and in requireAll, and a raised count.
 */
#include "features/sell/data/models/product_adapters.h"

#include "storage/nusk/stored_record.h"
#include "storage/nusk/type_ids.h"
#include "store/util/block_arena.h"

namespace zorv {

using nusk::RecordReader;
using nusk::RecordWriter;

int ProductModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductModel;
}

// `out` is filled in place, member by member as the fields come in, so a read that stops partway
// leaves `out` partly updated.
void ProductModelAdapter::readInto(store::BinaryReader& reader, ProductModel& out) const
{
    // The product holds its unit and box through pointers to const objects, which cannot be read
    // into, so fresh ones are made in the reader's arena. Fields 18 and 20 fill these, and each
    // read product gets its own unit and box rather than the shared empty ones.
    RecordReader f(reader);
    // Each stored product holds a unit and a packing box of its own.
    auto unit = store::makeSharedIn<MeasurementUnitModel>(reader.arena());
    auto box = store::makeSharedIn<BoxModel>(reader.arena());
    // next() moves on until no stored field is left; the switch handles the fields in whatever
    // order they arrive.
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            f.read(out.name);
            break;
        case 3:
            f.read(out.barcode);
            break;
        case 4:
            f.read(out.flagA);
            break;
        case 5:
            f.read(out.refIdA);
            break;
        case 6:
            f.read(out.refIdB);
            break;
        case 7:
            f.read(out.refIdC);
            break;
        case 8:
            f.read(out.textA);
            break;
        case 9:
            f.read(out.sku);
            break;
        case 10:
            f.read(out.flagB);
            break;
        case 11:
            f.read(out.textB);
            break;
        case 12:
            f.read(out.size);
            break;
        case 13:
            f.read(out.numberA);
            break;
        case 14:
            f.read(out.textC);
            break;
        case 15:
            f.read(out.packages);
            break;
        case 16:
            f.read(out.images);
            break;
        case 17:
            f.read(out.productStore);
            break;
        case 18:
            f.read(*unit);
            break;
        case 19:
            f.read(out.tax);
            break;
        case 20:
            f.read(*box);
            break;
        // An unlisted number is stepped over so the rest of the record still reads.
        default:
            f.skip();
            break;
        }
    }
    // Run after the loop, because only then is every number that was present known.
    f.requireAll({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // The fresh unit and box replace those of `out` only after the check, so if the check throws,
    // `out` keeps its previous unit and box.
    out.measurementUnit = std::move(unit);
    out.box = std::move(box);
}

void ProductModelAdapter::writeValue(store::BinaryWriter& writer, const ProductModel& value) const
{
    // Dereferences the unit and the box, so both must be non-null; a product built with defaults
    // holds the shared empty ones and passes.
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

void ProductPackageModelAdapter::readInto(
    store::BinaryReader& reader, ProductPackageModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.textA);
            break;
        // Number 2 is not part of this record; a stored field 2 would fall to the default case and
        // be skipped.
        case 3:
            f.read(out.caption);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 3});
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

void MeasurementUnitModelAdapter::readInto(
    store::BinaryReader& reader, MeasurementUnitModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            f.read(out.name);
            break;
        case 3:
            f.read(out.code);
            break;
        case 4:
            f.read(out.numberA);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 2, 3, 4});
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

void ProductStoreModelAdapter::readInto(store::BinaryReader& reader, ProductStoreModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            f.read(out.refId);
            break;
        case 3:
            f.read(out.textA);
            break;
        case 4:
            f.read(out.stock);
            break;
        // Field 11 sits between 4 and 5 here, in requireAll and in the writer alike; the switch
        // itself does not depend on this order.
        case 11:
            f.read(out.flagA);
            break;
        case 5:
            f.read(out.price);
            break;
        case 6:
            f.read(out.priceText);
            break;
        case 7:
            f.read(out.valueA);
            break;
        case 8:
            f.read(out.textB);
            break;
        case 9:
            f.read(out.valueB);
            break;
        case 10:
            f.read(out.textC);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10});
}

void ProductStoreModelAdapter::writeValue(
    store::BinaryWriter& writer, const ProductStoreModel& value) const
{
    // 11 announced fields against 11 field calls, in the order 1 to 4, then 11, then 5 to 10.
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

void TaxModelAdapter::readInto(store::BinaryReader& reader, TaxModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        // Numbers 2 and 4 are not used by tax records.
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 3:
            f.read(out.textA);
            break;
        case 5:
            // The percent keeps its fraction here; only toOrderItem() cuts it to a whole number.
            f.read(out.percent);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 3, 5});
}

void TaxModelAdapter::writeValue(store::BinaryWriter& writer, const TaxModel& value) const
{
    RecordWriter(writer, 3).field(1, value.id).field(3, value.textA).field(5, value.percent);
}

int ProductSizeModelAdapter::typeId() const
{
    return nusk::TypeIds::ProductSizeModel;
}

void ProductSizeModelAdapter::readInto(store::BinaryReader& reader, ProductSizeModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.sizeA);
            break;
        case 2:
            f.read(out.sizeB);
            break;
        case 3:
            f.read(out.sizeC);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 2, 3});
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

void BoxModelAdapter::readInto(store::BinaryReader& reader, BoxModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            f.read(out.barcode);
            break;
        case 3:
            f.read(out.quantity);
            break;
        case 4:
            f.read(out.textA);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 2, 3, 4});
}

void BoxModelAdapter::writeValue(store::BinaryWriter& writer, const BoxModel& value) const
{
    // A quantity of 0 or less is written like any other; getHowManyInbox() reads it back as no
    // packing box.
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

void ImageModelAdapter::readInto(store::BinaryReader& reader, ImageModel& out) const
{
    RecordReader f(reader);
    while (f.next()) {
        switch (f.number()) {
        case 1:
            f.read(out.id);
            break;
        case 2:
            // getMainImagePath() picks an image by this flag; if several images carry it, the
            // first one is taken.
            f.read(out.isMain);
            break;
        case 3:
            f.read(out.path);
            break;
        default:
            f.skip();
            break;
        }
    }
    f.requireAll({1, 2, 3});
}

void ImageModelAdapter::writeValue(store::BinaryWriter& writer, const ImageModel& value) const
{
    RecordWriter(writer, 3).field(1, value.id).field(2, value.isMain).field(3, value.path);
}

} // namespace zorv
