#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zorv {

// The title of a client dialog with its close button at the right.
QWidget* dialogTitleRow(const QString& title, std::function<void()> onClose);

} // namespace zorv
