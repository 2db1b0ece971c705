/*
 * Shows one snack-bar message at a time along the bottom of a window and queues the rest. of()
 * finds or makes the window's single host. show() queues a message and starts it only when no bar
 * is showing. showNext() builds the bar, places it, and arms a timer that deletes it and moves to
 * the next message. An event filter on the window re-places the bar on every resize, keeping it
 * full width and tall enough for its wrapped text.
 */
#include "features/common/presentation/widgets/snack_bar/snack_bar_host.h"

#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zorv {

namespace {

constexpr int kSnackBarHeight = 48;

class SnackBar : public QWidget {
public:
    SnackBar(const QString& text, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("SnackBar"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(24, 12, 24, 12);
        label_ = new PlainTextLabel(text);
        // A message longer than the window is wide goes on on further lines, never cut off.
        label_->setWordWrap(true);
        label_->setFont(appFont(14, 400));
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, AppColors::white);
        label_->setPalette(palette);
        layout->addWidget(label_, 1, Qt::AlignVCenter);
    }
    QString text() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppColors::snackBar); }

private:
    QLabel* label_;
};

} // namespace

SnackBarHost& SnackBarHost::of(QWidget* context)
{
    QWidget* window = context->window();
    // Hosts are always parented to the window itself, so looking only at direct children finds the
    // window's host.
    if (auto* host = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *host;
    }
    // The window owns the new host, so the host lives as long as the window does.
    return *new SnackBarHost(window);
}

SnackBarHost::SnackBarHost(QWidget* window)
    : QObject(window)
    , window_(window)
{
    window_->installEventFilter(this);
}

void SnackBarHost::show(const QString& text, std::chrono::milliseconds duration)
{
    // Counted before queueing, so the count covers messages shown, waiting and done.
    ++requested_;
    queue_.push_back({text, duration});
    // While a bar shows, its timer pulls the next message instead.
    if (!current_) {
        showNext();
    }
}

QString SnackBarHost::currentText() const
{
    // current_ is only ever set to a SnackBar made in showNext, which keeps the cast valid.
    return current_ ? static_cast<SnackBar*>(current_.data())->text() : QString();
}

void SnackBarHost::showNext()
{
    if (queue_.empty()) {
        return;
    }
    const Message message = queue_.front();
    queue_.pop_front();
    auto* bar = new SnackBar(message.text, window_);
    current_ = bar;
    place();
    bar->show();
    bar->raise();
    // With the bar as context, the call is dropped if the bar is destroyed first.
    QTimer::singleShot(message.duration, bar, [this, bar] {
        bar->deleteLater();
        current_ = nullptr;
        showNext();
    });
}

void SnackBarHost::place()
{
    if (current_) {
        // QWidget returns −1 from heightForWidth when its layout has no height-for-width, so the
        // bar is at least 48 px. For example, a wrapped text needing 70 px gives a bar at y =
        // window height − 70.
        const int height = std::max(kSnackBarHeight, current_->heightForWidth(window_->width()));
        current_->setGeometry(0, window_->height() - height, window_->width(), height);
        current_->raise();
    }
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize) {
        place();
    }
    // Passing the event on means the window still receives its resize.
    return QObject::eventFilter(watched, event);
}

} // namespace zorv
