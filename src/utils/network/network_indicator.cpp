#include "utils/network/network_indicator.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/network/network_bloc.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorv {

// The pill itself: the shadow, the white body, the dot in its halo and the text.
class NetworkIndicator::Pill : public QWidget {
public:
    static constexpr int margin = 7; // inside the pill
    static constexpr int shadow = 12; // room for the soft shadow around it
    static constexpr int halo = 28;
    static constexpr int dot = 14;
    static constexpr int gap = 7;

    void setConnected(bool connected)
    {
        connected_ = connected;
        setAccessibleName(text()); // the tap around it is named by it
        updateGeometry();
        update();
    }
    bool connected() const { return connected_; }
    QString text() const
    {
        return connected_ ? QStringLiteral("Onlayn") : QStringLiteral("Oflayn");
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        const int width = margin + halo + gap + metrics.horizontalAdvance(text()) + margin + 4;
        const int height = margin + std::max(halo, metrics.height()) + margin;
        return QSize(width + 2 * shadow, height + 2 * shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
        // Black at 0.1, 8 down, blurred over about 25: rings of fading alpha.
        for (int i = shadow; i > 0; --i) {
            QColor c(0, 0, 0, static_cast<int>(25.5 * (1.0 - double(i) / shadow) / 3));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(body.adjusted(-i, -i + 8, i, i + 8).intersected(rect()), 40, 40);
        }
        p.setBrush(AppColors::white);
        p.drawRoundedRect(body, 40, 40);

        const QColor colour = connected_ ? AppColors::green : AppColors::red;
        const QPointF centre(body.left() + margin + halo / 2.0, body.center().y());
        QColor haloColour = colour;
        haloColour.setAlphaF(0.3);
        p.setBrush(haloColour);
        p.drawEllipse(centre, halo / 2.0, halo / 2.0);
        p.setBrush(colour);
        p.drawEllipse(centre, dot / 2.0, dot / 2.0);

        p.setPen(AppTheme::current().headlineMedium.color);
        const QRectF textArea(body.left() + margin + halo + gap, body.top(),
            body.width() - margin - halo - gap - margin, body.height());
        p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool connected_ = false;
};

NetworkIndicator::NetworkIndicator(QWidget* parent, SimpleConnectionChecker& checker)
    : QWidget(parent)
    , bloc_(std::make_shared<NetworkBloc>(checker))
{
    pill_ = new Pill;
    pill_->setConnected(false);
    pill_->setFont(AppTheme::current().headlineMedium.font());
    tap_ = new AppTap(
        pill_, TapActions {.onTap = [bloc = bloc_] { bloc->add(NetworkTriggerEvent {}); }});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);

    bloc_->listen(
        this, [this](const NetworkState& state) { pill_->setConnected(state.connected); });
    bloc_->add(NetworkTriggerEvent {});
    subscription_ = checker.onConnectionChange(this, [bloc = bloc_](bool connected) {
        if (!bloc->isClosed()) {
            bloc->add(NetworkChangedEvent {connected});
        }
    });
}

NetworkIndicator::~NetworkIndicator()
{
    bloc_->close();
}

bool NetworkIndicator::connected() const
{
    return pill_->connected();
}

QString NetworkIndicator::text() const
{
    return pill_->text();
}

} // namespace zorv
