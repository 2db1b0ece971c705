/*
 * Lays out the sign-in frame by hand instead of with a layout: relayout() places the logo, the
 * card and the footer down a centred column, sharing the free height by fixed weights, and pins
 * the corner widget to the top-left. relayout() runs on resize, on the frame's own layout requests
 * and, through an event filter, on the card's. showCorner() creates the back button or the
 * working-mode corner on demand, switches which one is visible and then relayouts.
 */
#include "features/common/presentation/widgets/auth_background_widget.h"

#include "app/accessibility/accessible_rules.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_copyright_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

// Shares of the free height: above the logo, logo to card, card to footer, below the footer.
constexpr int kAboveLogo = 334;
constexpr int kLogoToCard = 52;
constexpr int kCardToFooter = 273;
constexpr int kBelowFooter = 41;
// 700 shares in all; a free height of 700 px splits into exactly 334, 52, 273 and 41.
constexpr int kShares = kAboveLogo + kLogoToCard + kCardToFooter + kBelowFooter;

constexpr double kLogoWidth = 242;
constexpr double kCardWidth = 502;
constexpr double kCardPadding = 32;
constexpr double kCardRadius = 12;

// The white rounded card around the content.
class AuthCard : public QWidget {
public:
    // The card's layout has zero spacing; its margins come from applyPadding().
    explicit AuthCard(QWidget* content, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AuthCard"));
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->addWidget(content);
        applyPadding();
    }

    // Re-read on each relayout so the padding follows a change of design scale.
    void applyPadding()
    {
        const int h = hPx(kCardPadding);
        const int v = vPx(kCardPadding);
        layout()->setContentsMargins(h, v, h, v);
    }

    // Uses height-for-width when the content supports it, so wrapping text gets enough height at
    // the card's width.
    int heightAt(int width) const
    {
        return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The radius is scaled horizontally like the card's width.
        const double radius = getH(kCardRadius);
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, AppColors::white);
    }
};

} // namespace

AuthBackgroundWidget::AuthBackgroundWidget(
    QWidget* content, Action onBack, QWidget* workingModeButton, QWidget* parent)
    : QWidget(parent)
    , onBack_(std::move(onBack))
    , content_(content)
    , workingModeButton_(workingModeButton)
{
    setObjectName(QStringLiteral("AuthBackgroundWidget"));
    card_ = new AuthCard(content_, this);
    // The card's layout requests reach the frame through eventFilter, so a content change
    // repositions everything.
    card_->installEventFilter(this);
    footer_ = new AppCopyrightWidget(this);
    if (workingModeButton_) {
        // Reparented to the frame, which then owns it even before any corner holds it.
        workingModeButton_->setParent(this);
    }
    // Creates the right corner and performs the first layout.
    showCorner();
}

void AuthBackgroundWidget::setOnBack(Action onBack)
{
    const bool hadBack = static_cast<bool>(onBack_);
    onBack_ = std::move(onBack);
    // Only a change between having and not having an action changes the corner; replacing one
    // action with another needs nothing, since the button reads onBack_ when tapped.
    if (hadBack != static_cast<bool>(onBack_)) {
        showCorner();
    }
}

void AuthBackgroundWidget::showCorner()
{
    // Each corner is made once and shown while it is wanted: the back button a cashier has
    // pressed stays the same object, and its label and name follow the language themselves.
    if (onBack_ && !backButton_) {
        // The action is read when tapped, so a later setOnBack with another action holds.
        backButton_ = new AppBackButton(
            [this] {
                if (onBack_) {
                    auto action = onBack_; // the action may replace this page
                    action();
                }
            },
            true, kBlackButtonMargin, this);
        backButton_->setObjectName(QStringLiteral("authBackButton"));
        if (auto* pill = backButton_->button()) {
            pill->setObjectName(QStringLiteral("authBackButtonTap"));
            setAccessibleNames(pill, texts::kBack);
        }
    }
    // The mode corner is made only while there is no back action, so a frame that starts with one
    // gets it on the first setOnBack with an empty action.
    if (!onBack_ && workingModeButton_ && !modeCorner_) {
        modeCorner_ = new QWidget(this);
        auto* layout = new QHBoxLayout(modeCorner_);
        layout->setContentsMargins(kBlackButtonMargin);
        // Adding it to the corner's layout reparents the button into modeCorner_.
        layout->addWidget(workingModeButton_);
        workingModeButton_->show();
    }
    if (backButton_) {
        backButton_->setVisible(static_cast<bool>(onBack_));
    }
    if (modeCorner_) {
        modeCorner_->setVisible(!onBack_);
    }
    // The visible corner, or null when there is neither a back action nor a working-mode button.
    corner_ = onBack_ ? static_cast<QWidget*>(backButton_) : modeCorner_.data();
    if (corner_) {
        corner_->raise();
    }
    relayout();
}

bool AuthBackgroundWidget::event(QEvent* event)
{
    // The frame's own layout requests trigger a relayout, then normal handling continues.
    if (event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QWidget::event(event);
}

bool AuthBackgroundWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == card_ && event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void AuthBackgroundWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::pageBackground);
}

void AuthBackgroundWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AuthBackgroundWidget::relayout()
{
    // The logo widget is rebuilt only when its pixel width changes, never on every relayout.
    const int logoWidth = std::max(1, hPx(kLogoWidth));
    if (logoWidth != logoWidth_) {
        delete logo_;
        logo_ = new LogoWidget(logoWidth, this);
        logo_->setObjectName(QStringLiteral("authLogo"));
        logo_->show();
        logoWidth_ = logoWidth;
    }
    static_cast<AuthCard*>(card_)->applyPadding();

    const int width = this->width();
    const QSize logoSize = logo_->sizeHint();
    // The card is 502 design units wide but never wider than the frame.
    const int cardWidth = std::min(width, std::max(1, hPx(kCardWidth)));
    const int cardHeight = static_cast<AuthCard*>(card_)->heightAt(cardWidth);
    const int footerHeight = footer_->heightForWidth(width);
    const int footerWidth = std::min(width, footer_->sizeHint().width());

    // Clamped at 0, so a too-short frame stacks the parts with no gaps and lets them overflow at
    // the bottom.
    const int free = std::max(0, height() - logoSize.height() - cardHeight - footerHeight);
    // Integer division rounds each gap down: free 450 gives 214, 33 and 175, the remainder staying
    // below the footer.
    int y = free * kAboveLogo / kShares;
    logo_->setGeometry((width - logoSize.width()) / 2, y, logoSize.width(), logoSize.height());
    y += logoSize.height() + free * kLogoToCard / kShares;
    card_->setGeometry((width - cardWidth) / 2, y, cardWidth, cardHeight);
    y += cardHeight + free * kCardToFooter / kShares;
    footer_->setGeometry((width - footerWidth) / 2, y, footerWidth, footerHeight);

    if (corner_) {
        // The corner takes its preferred size at the top-left and stays above the other children.
        corner_->setGeometry(QRect(QPoint(0, 0), corner_->sizeHint()));
        corner_->raise();
    }
}

} // namespace zorv
