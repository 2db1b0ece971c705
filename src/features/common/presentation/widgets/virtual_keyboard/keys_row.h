#pragma once

#include "features/common/presentation/widgets/virtual_keyboard/single_char_key.h"

#include <QStringList>
#include <QWidget>

namespace zorv {

// One row of character keys, each an equal share of the row's width, with a
// gap of H(5) between neighbours and none at the ends.
class KeysRow : public QWidget {
    Q_OBJECT
public:
    KeysRow(const QStringList& texts, SingleCharKey::TextAction action, QWidget* parent = nullptr);

    const QList<SingleCharKey*>& keys() const { return keys_; }

private:
    QList<SingleCharKey*> keys_;
};

} // namespace zorv
