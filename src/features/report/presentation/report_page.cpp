/*
 * Builds the report page: an app bar, a scroll area holding the bordered panel with the buttons
 * and shift figures, the sell screen's bottom layer, and a thin strip on the right that opens the
 * end drawer. The constructor makes the bloc and renders its first state, which inserts
 * ShiftContent into the panel. It then adds the event, and the state that event emits updates the
 * figures in place. The destructor closes the bloc.
 */
#include "features/report/presentation/report_page.h"

#include "app/accessibility/accessible_rules.h"
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_bar_icon_button.h"
#include "features/common/presentation/widgets/bottom_layer_of_sell_page.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/back_arrow_icon.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/drawer/app_drawer.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/report/presentation/widgets/shift_content.h"
#include "l10n/texts/common.h"
#include "l10n/texts/report.h"
#include "utils/network/network_indicator.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace zorv {

namespace {

// The back control and the lock button both call this.
void showAccessScreen()
{
    spawn(AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel)));
}

// The report's panel: white with a thin border.
class BorderedPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::outline, 1));
        painter.setBrush(AppColors::white);
        // Insetting by half a pixel keeps the 1 wide border on whole pixels, so it is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The right edge of the page: a drag from it towards the page's middle opens the end drawer.
class DrawerEdge : public QWidget {
public:
    // The strip's width, and also the right margin the body leaves free for it.
    static constexpr int kWidth = 20;
    // How far left, in pixels, the pointer must move from the press before the drawer opens.
    static constexpr int kOpeningDrag = 24;

    DrawerEdge(std::function<void()> onOpen, QWidget* parent)
        : QWidget(parent)
        , onOpen_(std::move(onOpen))
    {
        setObjectName(QStringLiteral("reportDrawerEdge"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    // The press's global x is stored, so the drag is measured in screen terms and not relative to
    // the strip.
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->globalPosition().x(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Only a leftward move counts. For a press at 1900, a move to 1876 gives 24 and opens the
        // drawer. The stored press is cleared first, so later moves in the same press do not open
        // it again. The copy keeps the callable alive for the whole call, apart from the member.
        if (pressedAt_ && *pressedAt_ - event->globalPosition().x() >= kOpeningDrag) {
            pressedAt_.reset();
            const auto open = onOpen_;
            open();
        }
    }
    // Releasing before the drag is long enough cancels it.
    void mouseReleaseEvent(QMouseEvent*) override { pressedAt_.reset(); }

private:
    std::function<void()> onOpen_;
    std::optional<double> pressedAt_;
};

// Serves as the scroll area's content, so the area around the panel has the page's colour.
class PageBackground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppColors::pageBackground);
    }
};

} // namespace

ReportPage::ReportPage(ReportType type, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPage"));
    // The page's own background is filled from the palette's Window colour, which is set just
    // below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(palette);
    bloc_ = std::make_shared<ReportBloc>(type);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(makeAppBar());

    // The report body: XReportPage and ZReportPage are the same scrollable, bordered panel.
    auto* scroll = new QScrollArea;
    // The two object names tell the report types apart, while the content is the same for both.
    scroll->setObjectName(type == ReportType::xReport ? QStringLiteral("XReportPage")
                                                      : QStringLiteral("ZReportPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* background = new PageBackground;
    auto* outer = new QVBoxLayout(background);
    // The body stops short of the drawer's edge strip (the right margin makes up for it), so a
    // scroll bar never lies under the strip.
    outer->setContentsMargins(hPx(24), vPx(16), std::max(0, hPx(24) - DrawerEdge::kWidth), vPx(16));
    auto* panel = new BorderedPanel;
    panel_ = new QVBoxLayout(panel);
    panel_->setContentsMargins(hPx(32), vPx(24), hPx(32), vPx(24));
    panel_->setSpacing(vPx(12));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(hPx(16));
    // The cash button's tap does nothing.
    cash_ = new AppButton({.onTap = [] {}});
    cash_->setObjectName(QStringLiteral("manageCashButton"));
    closeShift_ = new AppButton(
        {.onTap = [] { spawn(AppNavigation::push(PageRegistry::create(AppPage::closeShift))); }});
    closeShift_->setObjectName(QStringLiteral("reportCloseShiftButton"));
    // The lambda captures the two buttons rather than the page and upper-cases both labels
    // whenever they are set.
    followLanguage(this, [cash = cash_, close = closeShift_] {
        cash->setLabel(localized(texts::kCashManagement).toUpper());
        close->setLabel(localized(texts::kCloseShift).toUpper());
    });
    buttons->addWidget(cash_);
    buttons->addWidget(closeShift_);
    panel_->addLayout(buttons);
    panel_->addSpacing(vPx(12));
    // index 2: the shift content, above the stretch
    panel_->addStretch(1);

    outer->addWidget(panel);
    scroll->setWidget(background);
    auto* body = new QHBoxLayout;
    // This margin keeps the scroll area clear of the strip, which lies over the page's right edge.
    body->setContentsMargins(0, 0, DrawerEdge::kWidth, 0);
    body->addWidget(scroll);
    page->addLayout(body, 1);
    page->addWidget(new BottomLayerOfSellPage);

    // The strip is a direct child of the page and not in any layout, so resizeEvent places it.
    edge_ = new DrawerEdge([this] { openDrawer(); }, this);

    // The listener is attached before the event is added, so the computed state is not missed.
    // Rendering the bloc's initial state first creates the content with zero figures.
    bloc_->listen(this, [this](const ReportState& state) { render(state); });
    render(bloc_->state());
    bloc_->add(ReportGetCurrentShiftInfoEvent {});
}

ReportPage::~ReportPage()
{
    // Closing the bloc when the page goes away.
    bloc_->close();
}

void ReportPage::openDrawer()
{
    // Opens the shared drawer with no entries as the end drawer.
    spawn(AppNavigation::openEndDrawer(new AppDrawer({})));
}

void ReportPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The strip runs the full height along the right edge. Raising it keeps it above its siblings,
    // so presses there reach it.
    edge_->setGeometry(width() - DrawerEdge::kWidth, 0, DrawerEdge::kWidth, height());
    edge_->raise();
}

QWidget* ReportPage::makeAppBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ReportAppBarr"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, AppColors::white);
    bar->setPalette(palette);
    bar->setFixedHeight(vPx(72));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(hPx(16), 0, hPx(16), 0);
    row->setSpacing(hPx(12));

    auto* backContent = new QWidget;
    auto* backRow = new QHBoxLayout(backContent);
    backRow->setContentsMargins(hPx(8), vPx(8), hPx(8), vPx(8));
    backRow->setSpacing(hPx(10));
    backRow->addWidget(new BackArrowIcon(AppColors::primary));
    backRow->addWidget(new LogoWidget(hPx(120)));
    // The back arrow and logo together form one tap target that leads to the access screen.
    backTo_ = new AppTap(backContent, {.onTap = showAccessScreen});
    backTo_->setObjectName(QStringLiteral("BackToButton"));
    setAccessibleNames(backTo_, texts::kBack);
    backTo_->setFocusPolicy(Qt::NoFocus); // Tab passes over it
    row->addWidget(backTo_);
    row->addStretch(1);
    // The printer button's tap does nothing.
    printer_ = new AppBarIconButton(QStringLiteral("assets/icons/printer.svg"), [] {});
    printer_->setObjectName(QStringLiteral("reportPrinterButton"));
    setAccessibleNames(printer_, texts::kPrint);
    lock_ = new AppBarIconButton(QStringLiteral("assets/icons/lock.svg"), showAccessScreen);
    lock_->setObjectName(QStringLiteral("reportLockButton"));
    setAccessibleNames(lock_, texts::kLock);
    row->addWidget(printer_);
    row->addWidget(lock_);
    row->addWidget(new NetworkIndicator);
    return bar;
}

void ReportPage::render(const ReportState& state)
{
    // The first render creates the content with that state's figures and inserts it at index 2,
    // between the spacing and the stretch, so the stretch stays below it. Each later state only
    // updates the figures.
    if (!content_) {
        content_ = new ShiftContent(state);
        panel_->insertWidget(2, content_);
        return;
    }
    content_->setFigures(state);
}

} // namespace zorv
