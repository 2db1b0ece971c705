// The stored form of a saved printer.
#include "record_codec.h"

#include "store/binary/format.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using test::Bytes;
using test::RecordCodec;

TEST(PrinterAdapter, EveryFieldAbsentStoresSixNullsAndReadsBackAbsent)
{
    RecordCodec codec;
    const Bytes bytes = codec.encode(store::Value::record(PrinterModel {}));
    // The body is a tag byte, the count 6, then field numbers 0 to 5, each followed by the same
    // single value byte.
    EXPECT_EQ(bytes, (Bytes {37, 6, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));
    const PrinterModel read = codec.decode(bytes).as<PrinterModel>();
    // Every optional field of the default printer must read back as absent, not as an empty value.
    EXPECT_FALSE(
        read.name || read.url || read.model || read.location || read.comment || read.paperSize);
    EXPECT_EQ(read.box(), nullptr) << "a record read by its adapter starts unbound";
}

TEST(PrinterAdapter, PresentFieldsRoundTrip)
{
    RecordCodec codec;
    // The arguments fill name, url, model, location, comment and paperSize in that order, as the
    // checks below show.
    const PrinterModel printer("PDF", "cups-pdf:/", "", "", "", 80);
    const PrinterModel read = codec.roundTrip(printer);
    EXPECT_EQ(read.name, "PDF");
    EXPECT_EQ(read.url, "cups-pdf:/");
    EXPECT_EQ(read.model, "");
    EXPECT_EQ(read.location, "");
    EXPECT_EQ(read.comment, "");
    EXPECT_EQ(read.paperSize, 80);
    // All six fields are equal, yet the two printers differ, because equality is by object
    // identity.
    EXPECT_NE(read, printer) << "printers compare by identity";
}

TEST(PrinterAdapter, FailsOnlyOnAValueOfAnotherKind)
{
    RecordCodec codec;
    // A body with only field 1 still decodes, so the absent fields do not make the read fail.
    const Bytes few
        = codec.body(nusk::TypeIds::PrinterModel, 1, [](auto& f) { f.field(1, std::string("u")); });
    EXPECT_EQ(codec.decode(few).as<PrinterModel>().url, "u");
    const Bytes textSize = codec.body(
        nusk::TypeIds::PrinterModel, 1, [](auto& f) { f.field(5, std::string("80")); });
    // Field 5 given as the text "80" instead of an integer makes the whole decode throw
    // NuskTypeError.
    EXPECT_THROW(codec.decode(textSize), store::NuskTypeError);
}

} // namespace
} // namespace zorv
