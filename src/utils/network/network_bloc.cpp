/*
 * Holds whether the network is reached. A change reported from outside is emitted as it comes,
 * while a trigger awaits one probe of the checker and emits its answer.
 */
#include "utils/network/network_bloc.h"

#include "utils/network/simple_connection_checker.h"

namespace zorv {

NetworkBloc::NetworkBloc(SimpleConnectionChecker& checker)
    : Bloc(NetworkState {})
    , checker_(checker)
{
    on<NetworkChangedEvent>(&NetworkBloc::_onChanged);
    on<NetworkTriggerEvent>(&NetworkBloc::_onTrigger);
}

QCoro::Task<> NetworkBloc::_onChanged(const NetworkChangedEvent& event)
{
    emitState(NetworkState {event.connected});
    co_return;
}

QCoro::Task<> NetworkBloc::_onTrigger(const NetworkTriggerEvent&)
{
    const bool connected = co_await checker_.isConnectedToInternet();
    emitState(NetworkState {connected});
}

} // namespace zorv
