#pragma once

#include <QString>

class QLineEdit;

namespace zorv {

// Where a key of the on-screen keyboard acts in a field, as a key of a hardware keyboard does:
// at the caret, or on the selection, which it replaces.
struct FieldSpot {
    int start = 0; // the caret, or the first character of the selection
    int length = 0; // the characters selected

    // The field's caret or selection now.
    static FieldSpot of(const QLineEdit& field);
    // The caret at the end of the text.
    static FieldSpot end(const QString& text);
};

// A field's text after one key, and where its caret then stands.
struct FieldEdit {
    QString text;
    int caret = 0;
};

// The key's text typed at the spot: it replaces the selection, or goes in at the caret.
FieldEdit typedAt(const QString& text, FieldSpot spot, const QString& key);
// The delete key at the spot: the selection goes, or else the character before the caret.
FieldEdit deletedAt(const QString& text, FieldSpot spot);
// An edit of a masked field formatted again: the caret stays behind the same number of the
// characters the mask accepts (isAccepted tells them).
FieldEdit remasked(const FieldEdit& edit, const QString& formatted, bool (*isAccepted)(QChar));

} // namespace zorv
