#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

class QWidget;

namespace zorv {

// Small values a page keeps for its components while they are built and
// removed again (an expansion tile's open state). A page holds one by making
// it a child of the page widget; components find the nearest one above them.
class PageStorageBucket : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The bucket of the nearest ancestor of widget (itself included) that
    // holds one, or null.
    static PageStorageBucket* of(const QWidget* widget);

    QVariant read(const QString& key) const { return values_.value(key); }
    void write(const QString& key, const QVariant& value) { values_.insert(key, value); }

private:
    QHash<QString, QVariant> values_;
};

} // namespace zorv
