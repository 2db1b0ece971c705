#include "app/wrapper.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/startup/startup_notices.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/logo_widget.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/time/clock.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "zorv.startup", QtInfoMsg)

const QColor& splashColour = AppColors::splash;

// Taken while the program's static data is set up, before main: the start-up times written
// for support count from here.
const auto programBegan = std::chrono::steady_clock::now();

long long msSinceProgramBegan()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - programBegan)
        .count();
}

// Writes one line when the first screen after the splash has drawn its first frame, then goes.
class FirstFrameNote : public QObject {
public:
    explicit FirstFrameNote(QWidget* screen)
        : QObject(screen)
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !noted_) {
            noted_ = true;
            watched->removeEventFilter(this);
            // The frame is out once this paint has been flushed.
            QTimer::singleShot(0, this, [this, name = watched->objectName()] {
                qCInfo(lcStartup, "First frame of %s %lld ms after the program began",
                    qUtf8Printable(name), msSinceProgramBegan());
                deleteLater();
            });
        }
        return false;
    }

private:
    bool noted_ = false;
};

} // namespace

Wrapper::Wrapper(QWidget* parent)
    : QWidget(parent)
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
    logoBox_->setGeometry(
        (this->width() - width) / 2, (this->height() - height) / 2, width, height);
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
    qCInfo(lcStartup, "First frame of the window %lld ms after the program began",
        msSinceProgramBegan());
    clock_ = &Clock::current();
    timer_ = clock_->schedule(std::chrono::milliseconds(500), [this] {
        clock_ = nullptr;
        // The boxes open behind the splash; the screens after it read them.
        StartupBoxes::whenOpen(this, [this] { spawn(goOn(QPointer<Wrapper>(this))); });
    });
}

QCoro::Task<> Wrapper::goOn(QPointer<Wrapper> self)
{
    // Damaged box files repaired on opening are told before anything else is shown.
    if (std::vector<store::BoxRepair> repairs = StartupRepairs::take(); !repairs.empty()) {
        co_await appShowDialog(new StartupRepairNotice(repairs), self.data());
        if (!self) {
            co_return;
        }
    }
    QWidget* screen
        = PageRegistry::create(self->authenticated_ ? AppPage::accessLevel : AppPage::auth);
    new FirstFrameNote(screen);
    AppNavigation::pushAndRemoveUntil(screen);
}

} // namespace zorv
