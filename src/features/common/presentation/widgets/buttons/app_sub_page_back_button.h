#pragma once

#include <QWidget>

namespace zorv {

class AppDialogBackButton;
class AppTap;

// The back bar of sub-pages: a white bar across the width, V(64) high, with
// a row of a grey-blue back circle and "Ortga qaytish" at its left. A tap on
// the row (not on the bar beside it) pops the top page with no result.
class AppSubPageBackButton : public QWidget {
    Q_OBJECT
public:
    explicit AppSubPageBackButton(QWidget* parent = nullptr);

    AppTap* row() const { return row_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppDialogBackButton* circle_;
    AppTap* row_;
};

} // namespace zorv
