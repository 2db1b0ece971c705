#pragma once

#include <QString>

#include <functional>

class QLineEdit;

namespace zorv {

class TextInputFormatter;

// Runs every edit the user makes in the field through the formatter, then
// hands the formatted text to the change action (when there is one). The
// formatter must outlive the field; the shared ones of FormValidator do.
void attachFormatter(QLineEdit* field, const TextInputFormatter& formatter,
    std::function<void(const QString&)> onChanged = {});

// Gives the field the keyboard focus the first time it is shown.
void focusWhenFirstShown(QLineEdit* field);

} // namespace zorv
