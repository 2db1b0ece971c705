#pragma once

#include "app/async/spawn.h"
#include "app/bloc/bloc_base.h"

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

namespace zorv {

// A screen's controller: it holds an immutable state, runs the one handler registered for each
// event type and emits new states.
//
//   class SellBloc : public Bloc<SellState, SellAddTabEvent, SellPayEvent> {
//   public:
//       SellBloc() : Bloc(SellState{}) {
//           on<SellAddTabEvent>(&SellBloc::_onAddTab);
//           on<SellPayEvent>(&SellBloc::_onPay);
//       }
//   private:
//       QCoro::Task<> _onAddTab(const SellAddTabEvent& e);
//       ...
//   };
//   auto bloc = std::make_shared<SellBloc>();   // owned by its screen, closed by it
//
// add() starts the handler at once: it runs until its first co_await before add() returns, so
// handlers start in arrival order and one that waits does not hold back the next. While a
// handler runs it holds a shared reference to its controller (when the controller is owned by
// a std::shared_ptr, as screens must own it), so `this` stays valid after the screen is gone;
// the handler checks isClosed() after each co_await before it touches the screen. An
// exception escaping a handler goes to the asynchronous error hook.
// A controller owned by a shared_ptr must not have a QObject parent.
template <class State, class... Events>
class Bloc : public BlocBase, public std::enable_shared_from_this<Bloc<State, Events...>> {
    static_assert(sizeof...(Events) > 0, "a controller takes at least one event type");

public:
    using StateType = State;
    using Event = std::variant<Events...>;

    const State& state() const { return state_; }

    // Ignored after close(). Throws std::logic_error when no handler was registered for the
    // event's type: that is a programming error of the controller.
    void add(Event event)
    {
        if (isClosed()) {
            return;
        }
        const auto& handler = handlers_[event.index()];
        if (!handler) {
            throw std::logic_error(std::string("no handler registered for event ")
                + std::visit([](const auto& e) { return typeid(e).name(); }, event));
        }
        spawn(run(this->weak_from_this().lock(), &handler, std::move(event)));
    }

    // Calls f(state) on every emitted state while context lives.
    template <class F> QMetaObject::Connection listen(QObject* context, F f)
    {
        return connect(this, &BlocBase::changed, context, [this, f = std::move(f)] { f(state_); });
    }

protected:
    explicit Bloc(State initial)
        : state_(std::move(initial))
    { }

    // Registers the handler of one event type; a second registration for a type replaces the
    // first (the constructor registers each once).
    template <class E, class Derived, class Arg> void on(QCoro::Task<> (Derived::*handler)(Arg))
    {
        static_assert(std::is_base_of_v<Bloc, Derived>);
        auto* self = static_cast<Derived*>(this);
        slot<E>() = [self, handler](const Event& e) { return (self->*handler)(std::get<E>(e)); };
    }

    template <class E> void on(std::function<QCoro::Task<>(const E&)> handler)
    {
        slot<E>()
            = [handler = std::move(handler)](const Event& e) { return handler(std::get<E>(e)); };
    }

    // Does nothing when the state equals the current one or the controller is closed.
    void emitState(State next)
    {
        if (isClosed() || next == state_) {
            return;
        }
        state_ = std::move(next);
        emit changed();
    }

private:
    using Handler = std::function<QCoro::Task<>(const Event&)>;

    template <class E> Handler& slot()
    {
        constexpr std::size_t index = indexOf<E>();
        return handlers_[index];
    }

    template <class E, std::size_t I = 0> static constexpr std::size_t indexOf()
    {
        static_assert(I < sizeof...(Events), "not an event type of this controller");
        if constexpr (std::is_same_v<std::variant_alternative_t<I, Event>, E>) {
            return I;
        } else {
            return indexOf<E, I + 1>();
        }
    }

    // The frame holds the event and the keep-alive, so a handler may take its event by
    // reference and use `this` across its waits.
    static QCoro::Task<> run(std::shared_ptr<Bloc> keepAlive, const Handler* handler, Event event)
    {
        (void)keepAlive;
        co_await (*handler)(event);
    }

    State state_;
    std::array<Handler, sizeof...(Events)> handlers_;
};

} // namespace zorv
