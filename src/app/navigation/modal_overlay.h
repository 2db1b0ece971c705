#pragma once

#include "app/navigation/app_navigation.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace zorv {

// One overlay route on screen: the barrier over the whole navigator and the content placed
// on it. It keeps Tab and Shift+Tab among the content's focusable widgets, and a tap on the
// barrier (outside the content) asks for the route to be dismissed.
class ModalOverlay : public QWidget {
    Q_OBJECT

public:
    ModalOverlay(QWidget* content, OverlayOptions options, QWidget* parent);

    QWidget* content() const { return content_; }
    const OverlayOptions& options() const { return options_; }

    // Fades (or slides) in; leave() runs the way out and then deletes the overlay.
    void enter();
    void leave();
    bool isLeaving() const { return leaving_; }
    // Moves the focus inside: kept when the content already took it, else the overlay.
    void takeFocus();
    void place();

signals:
    void barrierTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setProgress(double t);

    QPointer<QWidget> content_;
    OverlayOptions options_;
    QVariantAnimation* animation_ = nullptr;
    double progress_ = 0; // 0 hidden, 1 fully shown
    bool pressedOnBarrier_ = false;
    bool leaving_ = false;
};

} // namespace zorv
