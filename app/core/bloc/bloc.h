#pragma once

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QObject>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace core {

// What every state holder shares, without its types: the change signal and closing.
class BlocBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isClosed() const { return closed_; }
    // Later events are ignored and later states dropped. Subclasses that hold subscriptions
    // or timers release them first and then call this.
    virtual void close();

signals:
    // A new state was emitted; read it with state().
    void stateChanged();
    void closed();

private:
    bool closed_ = false;
};

// An event-driven state holder: one handler per event type, registered with on<E>(), run for
// every add() of an event of that type. A handler is a function or a coroutine; coroutine
// handlers of several events run side by side. A state equal to the current one (when the
// state type has ==) is not emitted again.
template <typename Event, typename State>
class Bloc : public BlocBase {
public:
    explicit Bloc(State initial, QObject* parent = nullptr) : BlocBase(parent), state_(std::move(initial)) {}

    const State& state() const { return state_; }

    template <std::derived_from<Event> E>
    void add(E event)
    {
        if (isClosed())
            return;
        const auto handler = handlers_.find(std::type_index(typeid(E)));
        if (handler == handlers_.end()) {
            qWarning("A state holder got an event that it has no handler for");
            return;
        }
        handler->second(std::make_shared<const E>(std::move(event)));
    }

protected:
    // handler: void(const E&) or QCoro::Task<>(const E&). The event lives until the handler ends.
    template <std::derived_from<Event> E, typename Handler>
    void on(Handler handler)
    {
        using Result = std::invoke_result_t<Handler&, const E&>;
        handlers_[std::type_index(typeid(E))] = [handler = std::move(handler)](std::shared_ptr<const Event> event) {
            const auto& typed = static_cast<const E&>(*event);
            if constexpr (std::is_same_v<Result, QCoro::Task<>>)
                runDetached(handler(typed), std::move(event));
            else
                handler(typed);
        };
    }

    // Dropped when closed, and when equal to the current state.
    void emitState(State next)
    {
        if (isClosed())
            return;
        if constexpr (std::equality_comparable<State>) {
            if (next == state_)
                return;
        }
        state_ = std::move(next);
        emit stateChanged();
    }

private:
    // Keeps the event alive while the handler runs and reports what it let escape.
    static QCoro::Task<> runDetached(QCoro::Task<> handling, std::shared_ptr<const Event> event)
    {
        try {
            co_await std::move(handling);
        } catch (const std::exception& error) {
            qWarning() << "A state holder's handler failed:" << error.what();
        }
        (void)event;
    }

    State state_;
    std::unordered_map<std::type_index, std::function<void(std::shared_ptr<const Event>)>> handlers_;
};

} // namespace core
