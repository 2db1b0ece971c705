#pragma once

#include "features/printing/data/models/printer_model.h"
#include "store/registry/type_adapter.h"

namespace zorv {

// 6 fields: 0 name, 1 url, 2 model, 3 location, 4 comment (texts), 5 paperSize
// (an integer), each null when absent. Reading fails only on a value of
// another kind. The record read starts unbound; the box binds it.
class PrinterModelAdapter final : public store::TypeAdapterOf<PrinterModel> {
public:
    int typeId() const override;
    PrinterModel readValue(store::BinaryReader& reader) const override;
    void writeValue(store::BinaryWriter& writer, const PrinterModel& value) const override;
};

} // namespace zorv
