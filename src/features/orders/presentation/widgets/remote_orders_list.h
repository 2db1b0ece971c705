#pragma once

#include "features/orders/data/models/order_from_socket_model.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace zorv {

class AppTap;
class PlainTextLabel;

// The mark at the start of a remote-order entry.
enum class RemoteOrderMark { none, busy, check };

// One entry of the box "remote_orders": its text as title, its order id below, its text again
// at the end; the mark at its start; a frame in the primary colour while it is the selected
// position.
class RemoteOrderListItem : public QWidget {
    Q_OBJECT
public:
    RemoteOrderListItem(const OrderFromSocketModel& entry, RemoteOrderMark mark, bool highlighted,
        std::function<void()> onTap, QWidget* parent = nullptr);

    // The entry of its place now, in place.
    void show(const OrderFromSocketModel& entry, RemoteOrderMark mark, bool highlighted);
    RemoteOrderMark mark() const { return mark_; }
    bool isHighlighted() const { return highlighted_; }
    AppTap* tap() const { return tap_; }
    QString title() const;
    QString subtitle() const;

private:
    RemoteOrderMark mark_;
    bool highlighted_;
    AppTap* tap_ = nullptr;
    QWidget* face_ = nullptr;
    QWidget* check_ = nullptr;
    QWidget* busy_ = nullptr;
    PlainTextLabel* title_ = nullptr;
    PlainTextLabel* subtitle_ = nullptr;
    PlainTextLabel* again_ = nullptr;
};

// The entries of the box "remote_orders" in key order. What the marks depend on is handed in;
// the entries are read again from the box on every rebuild.
class RemoteOrdersList : public QWidget {
    Q_OBJECT
public:
    struct Marks {
        std::optional<std::int64_t> checkedOrderId; // the order last read from the back office
        bool busy = false; // a remote-order read is under way
        int highlighted = -1; // the selected position
        bool operator==(const Marks&) const = default;
    };

    explicit RemoteOrdersList(
        std::function<void(const OrderFromSocketModel&, int)> onPressed, QWidget* parent = nullptr);

    // Rebuilds the entries when the marks or the box changed since the last build.
    void setMarks(const Marks& marks);
    // Reads the box again and rebuilds.
    void rebuild();
    const std::vector<RemoteOrderListItem*>& items() const { return items_; }

private:
    std::function<void(const OrderFromSocketModel&, int)> onPressed_;
    QVBoxLayout* column_ = nullptr;
    std::optional<Marks> built_;
    Marks marks_;
    std::vector<RemoteOrderListItem*> items_;
};

} // namespace zorv
