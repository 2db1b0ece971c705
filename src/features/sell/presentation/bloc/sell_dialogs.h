#pragma once

#include "features/client/data/models/client_model.h"
#include "features/common/data/models/number.h"
#include "features/common/presentation/dialogs/dialogs.h"
#include "features/sell/domain/operation_on_product_dialog_args.h"

#include <optional>

namespace zorv {

// How the quantity dialog ended: a quantity submitted, its delete (or cancel) button, closed
// without either, or its widget destroyed before it closed.
struct QuantityAnswer {
    enum class Kind { submitted, deleted, closed, dismissed };
    Kind kind = Kind::dismissed;
    Number quantity = {}; // the submitted quantity
    bool operator==(const QuantityAnswer&) const = default;
};

// The sell screen's dialogs besides the common ones.
class SellDialogs : public Dialogs {
public:
    // The quantity dialog for the arguments (their callbacks are the dialogs' own).
    virtual QCoro::Task<QuantityAnswer> quantity(OperationOnProductDialogArgs args) = 0;
    // The client search; the client picked, none when it closed without one.
    virtual QCoro::Task<std::optional<ClientModel>> chooseClient() = 0;
    // The about dialog for the product name.
    virtual QCoro::Task<Closing> about(QString productName) = 0;
};

} // namespace zorv
