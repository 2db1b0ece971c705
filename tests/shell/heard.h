#pragma once

// What a screen reader hears of one element: its name, description and value, and the text it
// reads out of it.

#include <QAccessible>
#include <QString>

#include <algorithm>

namespace zorv::test {

// Whether anything the element says holds the text.
inline bool says(QAccessibleInterface* iface, const QString& text)
{
    if (!iface) {
        return false;
    }
    QStringList said;
    for (const QAccessible::Text t :
        {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        said << iface->text(t);
    }
    if (QAccessibleTextInterface* read = iface->textInterface()) {
        said << read->text(0, read->characterCount());
    }
    return std::any_of(
        said.cbegin(), said.cend(), [&](const QString& s) { return s.contains(text); });
}

} // namespace zorv::test
