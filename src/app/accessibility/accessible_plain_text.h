#pragma once

// The text interface of an element that shows one run of text a reader can read but not
// change through the layer: no selection, the cursor after the last character. Over the
// accessibility bus this interface is what carries an element's text; the Value text of an
// interface stays inside the process.

#include <QAccessible>

namespace zorv::accessibility {

class PlainTextInterface : public QAccessibleTextInterface {
public:
    // What the element shows now.
    virtual QString plainText() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = plainText();
        if (endOffset < 0 || endOffset > all.size()) {
            endOffset = static_cast<int>(all.size()); // -1 asks for the rest
        }
        return startOffset < 0 || startOffset >= endOffset
            ? QString()
            : all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(plainText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }
};

} // namespace zorv::accessibility
