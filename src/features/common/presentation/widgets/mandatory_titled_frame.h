#pragma once

#include <QWidget>

#include <functional>

namespace zorv {

class AppTap;

// A labelled input: the title with its mandatory mark, a gap of V(6), then
// the child, which reacts to taps when a tap action is given.
class MandatoryTitledFrame : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the child.
    MandatoryTitledFrame(const QString& title, bool mandatory, QWidget* child,
        std::function<void()> onTap = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    const QString& title() const { return title_; }
    AppTap* tap() const { return tap_; }

private:
    QString title_;
    QWidget* child_;
    AppTap* tap_ = nullptr;
};

} // namespace zorv
