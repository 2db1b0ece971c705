#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <deque>

class QWidget;

namespace zorv {

// The snack-bar messages of one window: a dark bar across the bottom of the
// window, one message at a time; a message asked for while another shows
// waits for its turn.
class SnackBarHost : public QObject {
    Q_OBJECT
public:
    struct Message {
        QString text;
        std::chrono::milliseconds duration;
    };

    // The host of the window the context belongs to, made at its first use.
    static SnackBarHost& of(QWidget* context);

    void show(const QString& text, std::chrono::milliseconds duration);

    // The bar on screen, null when no message shows.
    QWidget* current() const { return current_; }
    QString currentText() const;
    int waiting() const { return static_cast<int>(queue_.size()); }
    // Every message asked for since the host was made.
    int requested() const { return requested_; }

private:
    explicit SnackBarHost(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showNext();
    void place();

    QWidget* window_;
    QPointer<QWidget> current_;
    std::deque<Message> queue_;
    int requested_ = 0;
};

} // namespace zorv
