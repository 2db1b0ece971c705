#include "features/common/presentation/widgets/buttons/app_black_button.h"

#include "features/common/presentation/widgets/design_units.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorv {

namespace {

class Pill : public QWidget {
public:
    explicit Pill(QWidget* content)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(0);
        if (content) {
            layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        layout->addStretch();
    }
    QSize sizeHint() const override { return {hPx(124), vPx(56)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(AppBlackButton::kColour));
        painter.drawRoundedRect(QRectF(rect()), 28, 28);
    }
};

QWidget* framed(QWidget* pill, QMargins margin)
{
    auto* frame = new QWidget;
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(margin);
    layout->addWidget(pill);
    return frame;
}

} // namespace

AppBlackButton::AppBlackButton(Action onTap, QWidget* content, QMargins margin, QWidget* parent)
    : AppTap(nullptr, {.onTap = std::move(onTap)}, parent), pill_(new Pill(content))
{
    layout()->addWidget(framed(pill_, margin));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace zorv
