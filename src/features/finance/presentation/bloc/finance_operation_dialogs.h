#pragma once

#include "features/common/presentation/dialogs/dialogs.h"

namespace zorv {

// The finance page's two new-operation dialogs, given to its controller by the page.
class FinanceOperationDialogs {
public:
    virtual ~FinanceOperationDialogs() = default;

    // A new income of the cash box; completes when the dialog closes.
    virtual QCoro::Task<Closing> income() = 0;
    // A new outcome of the cash box; completes when the dialog closes.
    virtual QCoro::Task<Closing> outcome() = 0;
};

} // namespace zorv
