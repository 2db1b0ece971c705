#pragma once

#include <QWidget>

#include <utility>

namespace zorv {

// Two panes side by side that split the width by fixed shares, whatever their contents ask
// for: a long name or a wide figure is the pane's own to cut or shrink, and never takes the
// room of the pane beside it. Lay out each pane's contents in left() and right(); the frame's
// contents margins and the gap between the panes come off the width before it is shared.
class HorizontalFrameWidget : public QWidget {
    Q_OBJECT
public:
    HorizontalFrameWidget(int leftShare, int rightShare, int gap, QWidget* parent = nullptr);

    QWidget* left() const { return left_; }
    QWidget* right() const { return right_; }
    // The widths the panes get of a frame `width` wide.
    std::pair<int, int> paneWidths(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placePanes();

    int leftShare_;
    int rightShare_;
    int gap_;
    QWidget* left_;
    QWidget* right_;
};

} // namespace zorv
