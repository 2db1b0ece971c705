#pragma once

#include "features/client/data/models/client_model.h"

#include <functional>

namespace zorv {

// What the client search dialog is opened with: the callback that receives the chosen client.
struct ClientSearchArgs {
    std::function<void(const ClientModel&)> onClientChosen;
};

} // namespace zorv
