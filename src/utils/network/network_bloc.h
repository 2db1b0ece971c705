#pragma once

#include "app/bloc/bloc.h"

namespace zorv {

class SimpleConnectionChecker;

struct NetworkState {
    bool connected = false;
    bool operator==(const NetworkState&) const = default;
};

struct NetworkChangedEvent {
    bool connected = false;
};
// Asks for one probe now.
struct NetworkTriggerEvent { };

// The state holder of one network indicator.
class NetworkBloc final : public Bloc<NetworkState, NetworkChangedEvent, NetworkTriggerEvent> {
public:
    explicit NetworkBloc(SimpleConnectionChecker& checker);

private:
    QCoro::Task<> _onChanged(const NetworkChangedEvent& event);
    QCoro::Task<> _onTrigger(const NetworkTriggerEvent& event);

    SimpleConnectionChecker& checker_;
};

} // namespace zorv
