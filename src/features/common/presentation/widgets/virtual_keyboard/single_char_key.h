#pragma once

#include "features/common/presentation/widgets/virtual_keyboard/macbook_key.h"

#include <QString>

#include <functional>

namespace zorv {

// A key showing its text (size 25, bold); pressing it hands the text to the
// action, with the repeat of MacbookKey.
class SingleCharKey : public MacbookKey {
    Q_OBJECT
public:
    using TextAction = std::function<void(const QString&)>;

    SingleCharKey(const QString& text, TextAction action, QWidget* parent = nullptr);

    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace zorv
