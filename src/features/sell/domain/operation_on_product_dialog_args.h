#pragma once

#include "features/common/data/models/number.h"
#include "l10n/texts/common.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zorv {

// What the sell controller opens the quantity dialog with. The dialog calls onSubmit with the
// new quantity or onDelete for its delete button; the controller closes the dialog and acts on
// the first answer only.
struct OperationOnProductDialogArgs {
    Number quantity; // the line's quantity now (0 without a line)
    std::optional<Number> howManyInBox; // units per box, only when above 0
    std::int64_t price = 0; // tiyin
    TextPair deleteLabel = texts::kDelete; // "O'chirish" with a line, "Bekor qilish" without
    std::string productName;
    bool isPcs = false;
    std::string priceText;
    double stock = 0; // what this line may take: the stock plus its quantity
    std::string unitName;
    std::function<void(Number)> onSubmit;
    std::function<void()> onDelete;
    // A code a barcode scanner typed while the dialog was open: the dialog keeps its quantity
    // and stays open, and the code is the sell screen's to scan.
    std::function<void(QString)> onScanned;
};

} // namespace zorv
