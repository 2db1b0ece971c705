#include "features/common/presentation/widgets/virtual_keyboard/keys_row.h"

#include "utils/format/size_config.h"

#include <QHBoxLayout>

#include <cmath>

namespace zorv {

KeysRow::KeysRow(const QStringList& texts, SingleCharKey::TextAction action, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(getH(5))));
    for (const QString& text : texts) {
        auto* key = new SingleCharKey(text, action, this);
        // Ignored: the keys share the width by their stretch alone, whatever
        // their labels would ask for.
        key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(key, 1);
        keys_.append(key);
    }
}

} // namespace zorv
