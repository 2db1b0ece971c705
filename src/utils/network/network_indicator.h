#pragma once

#include "utils/network/simple_connection_checker.h"

#include <QWidget>

#include <memory>

namespace zorv {

class AppTap;
class NetworkBloc;

// The online/offline mark of the app bars: a white pill with a green or red dot and
// "Onlayn" / "Oflayn" (the same in both languages), with a soft shadow that reaches beyond
// the widget's own box into its parent. A tap probes at once.
class NetworkIndicator : public QWidget {
    Q_OBJECT

public:
    explicit NetworkIndicator(QWidget* parent = nullptr,
        SimpleConnectionChecker& checker = SimpleConnectionChecker::instance());
    ~NetworkIndicator() override;

    bool connected() const;
    QString text() const;
    // The white pill itself, in this widget's coordinates (its shadow lies around it).
    QRect bodyRect() const;

private:
    class Pill;
    class Shadow;

    std::shared_ptr<NetworkBloc> bloc_;
    SimpleConnectionChecker::Subscription subscription_;
    Pill* pill_ = nullptr;
    Shadow* shadow_ = nullptr;
    AppTap* tap_ = nullptr;
};

} // namespace zorv
