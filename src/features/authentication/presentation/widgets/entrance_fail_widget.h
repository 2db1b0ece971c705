#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace zorv {

class AppButton;

// A failed request of the sign-in pages: the message ("net" shows the no-internet text)
// above the always enabled button "Qayta urinish" / "Повторить попытку" running the retry.
class EntranceFailWidget : public QWidget {
    Q_OBJECT

public:
    EntranceFailWidget(
        const QString& message, std::function<void()> onRetry, QWidget* parent = nullptr);

    static QString shownText(const QString& message);
    // Shows another message in place.
    void setMessage(const QString& message);
    QString text() const;
    AppButton* retryButton() const { return retry_; }

private:
    QLabel* label_;
    AppButton* retry_;
};

} // namespace zorv
