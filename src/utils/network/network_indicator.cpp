#include "utils/network/network_indicator.h"

#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/common/presentation/widgets/blurred_box_image.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "utils/network/network_bloc.h"

#include <QFontMetrics>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace zorv {

namespace {

constexpr double kCornerRadius = 40; // fully rounded ends
constexpr double kShadowOpacity = 0.1;
constexpr double kShadowBlur = 25;
constexpr QPointF kShadowOffset {0, 8};

} // namespace

// The pill's soft shadow, one blurred picture of its body drawn behind the indicator. It
// reaches well beyond the indicator's box, which an effect may paint into; the pill inside
// shrinks under a press over a shadow that stays.
class NetworkIndicator::Shadow : public QGraphicsEffect {
public:
    Shadow(std::function<QRectF()> body, QObject* parent)
        : QGraphicsEffect(parent)
        , body_(std::move(body))
    { }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        const double m = BlurredBoxImage::reachOf(kShadowBlur, 0);
        return rect.united(rect.adjusted(-m, -m, m, m).translated(kShadowOffset));
    }

protected:
    void draw(QPainter* painter) override
    {
        // The indicator as a picture, as Qt's own shadows take it: drawn straight through
        // drawSource it may come out empty when the widget is rendered off screen.
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        const QRectF body = body_();
        if (!body.isEmpty()) {
            const QImage& shadow
                = image_.of(body.size().toSize(), AppColors::black, kCornerRadius, kShadowBlur, 0);
            const double m = BlurredBoxImage::reachOf(kShadowBlur, 0);
            painter->save();
            painter->setOpacity(painter->opacity() * kShadowOpacity);
            painter->drawImage(body.topLeft() + kShadowOffset - QPointF(m, m), shadow);
            painter->restore();
        }
        painter->drawPixmap(offset, source);
    }

private:
    std::function<QRectF()> body_;
    BlurredBoxImage image_;
};

// The pill itself: the white body, the dot in its halo and the text.
class NetworkIndicator::Pill : public QWidget {
public:
    static constexpr int margin = 7; // inside the pill
    // Room kept around the body, where the shadow is darkest; the app bars are laid out
    // with it. The shadow reaches further, drawn by NetworkIndicator::Shadow.
    static constexpr int shadow = 12;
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
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::white);
        p.drawRoundedRect(body, kCornerRadius, kCornerRadius);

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

    shadow_ = new Shadow([this] { return QRectF(bodyRect()); }, this);
    setGraphicsEffect(shadow_);

    bloc_->listen(this, [this](const NetworkState& state) {
        pill_->setConnected(state.connected);
        shadow_->update(); // the body's width follows its text
    });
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

QRect NetworkIndicator::bodyRect() const
{
    return QRect(pill_->mapTo(this, QPoint(0, 0)), pill_->size())
        .adjusted(Pill::shadow, Pill::shadow, -Pill::shadow, -Pill::shadow);
}

QString NetworkIndicator::text() const
{
    return pill_->text();
}

} // namespace zorv
