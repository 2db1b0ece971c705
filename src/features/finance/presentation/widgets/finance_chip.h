#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zorv {

// The face of one filter chip of the finance page. Chosen it is white with a blue dot before a
// black label; otherwise grey with a grey label. A change of choice blends from one look to
// the other over kChangeMs.
class FinanceChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 300;

    explicit FinanceChip(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    // Moves towards the chosen or the plain look; the first call sets the look at once.
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    // 0 the plain look, 1 the chosen one; in between while the change runs.
    double progress() const { return progress_; }
    QColor background() const;
    QColor labelColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool chosen_ = false;
    bool set_ = false;
    double progress_ = 0;
    QVariantAnimation* change_;
};

} // namespace zorv
