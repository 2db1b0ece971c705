#pragma once

#include "features/sync/domain/sync_for.h"

#include <QWidget>

class QVariantAnimation;

namespace zorv {

// The primary-coloured arc turning once in 1200 ms: the busy circle of a kind under way.
class SyncBusyCircle : public QWidget {
    Q_OBJECT
public:
    explicit SyncBusyCircle(int diameter, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    double turn_ = 0; // 0 to 1
    QVariantAnimation* animation_;
};

// The icon of one kind's progress: the success picture, the busy circle, the error picture
// or a forward arrow before its step begins.
class SyncProgressStatusWidget : public QWidget {
    Q_OBJECT
public:
    explicit SyncProgressStatusWidget(CompletionStatus status, QWidget* parent = nullptr);

    CompletionStatus status() const { return status_; }
    void setStatus(CompletionStatus status);
    QSize sizeHint() const override;

private:
    CompletionStatus status_;
    QWidget* icon_ = nullptr;
};

} // namespace zorv
