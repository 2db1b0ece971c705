#pragma once

#include <QObject>

namespace zorv {

// The signal half of every controller (the template Bloc cannot carry Q_OBJECT).
class BlocBase : public QObject {
    Q_OBJECT

public:
    bool isClosed() const { return closed_; }

    // Ends the controller: no state is emitted and no event accepted afterwards. Handlers
    // already running go on to their end but must check isClosed() after every co_await
    // before they touch a screen or navigate. Closing twice does nothing.
    void close();

signals:
    // A new state was emitted; read it with state().
    void changed();
    void closed();

protected:
    BlocBase() = default;

private:
    bool closed_ = false;
};

} // namespace zorv
