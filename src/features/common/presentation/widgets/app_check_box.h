#pragma once

#include <QWidget>

class QSvgRenderer;

namespace zorv {

// A square 16 × 16: blue with a white tick when checked, white with a light
// grey border when not. It does not react to taps; its user wraps it.
class AppCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit AppCheckBox(bool checked, QWidget* parent = nullptr);

    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool checked_;
    QSvgRenderer* tick_;
};

// A row: the title (black when checked, grey-blue when not) at one end and an
// AppCheckBox at the other. It does not react to taps; its user wraps it.
class AppCheckListTile : public QWidget {
    Q_OBJECT
public:
    AppCheckListTile(bool checked, const QString& title, QWidget* parent = nullptr);

    bool isChecked() const { return checkBox_->isChecked(); }
    void setChecked(bool checked);
    QString title() const { return title_; }
    // The title as drawn now (AppBlackText or AppText636C79).
    QWidget* titleText() const { return titleText_; }
    AppCheckBox* checkBox() const { return checkBox_; }

private:
    QString title_;
    QWidget* titleText_ = nullptr;
    AppCheckBox* checkBox_;
};

} // namespace zorv
