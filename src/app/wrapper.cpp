#include "app/wrapper.h"

#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

const QColor splashColour(0xFF2B5278u);

} // namespace

Wrapper::Wrapper(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Wrapper"));
    authenticated_ = Pref::getBool(PrefKeys::authentication_bool);
    logoBox_ = new QWidget(this);
    auto* layout = new QVBoxLayout(logoBox_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LogoWidget(242), 0, Qt::AlignCenter);
}

void Wrapper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A box 40 % of the window's width, in the middle.
    const int width = static_cast<int>(this->width() / 2.5);
    const int height = std::max(logoBox_->sizeHint().height(), 1);
    logoBox_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void Wrapper::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), splashColour);
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        // The frame is on screen once this paint has been flushed: go on from the event loop.
        QTimer::singleShot(0, this, &Wrapper::afterFirstFrame);
    }
}

Wrapper::~Wrapper()
{
    if (clock_) {
        clock_->cancel(timer_); // the window went first
    }
}

void Wrapper::afterFirstFrame()
{
    clock_ = &Clock::current();
    timer_ = clock_->schedule(std::chrono::milliseconds(500), [this] {
        clock_ = nullptr;
        AppNavigation::pushAndRemoveUntil(
            PageRegistry::create(authenticated_ ? AppPage::accessLevel : AppPage::auth));
    });
}

} // namespace zorv
