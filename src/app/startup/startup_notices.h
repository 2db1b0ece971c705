#pragma once

#include "app/startup/startup_texts.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "store/backend/box_repair.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace zorv {

class AppBaseText;
class AppButton;

// The damaged box files the store repaired when it opened, kept from the
// start-up until the start-up wrapper tells the cashier about them, once.
class StartupRepairs {
public:
    static void set(std::vector<store::BoxRepair> repairs);
    static std::vector<store::BoxRepair> take();
};

// Whether start-up is still opening the boxes behind the splash. The splash goes on to the
// first screen only once they are open; a frame built over boxes that are open already (no
// start-up under way) goes on at once. Used on the screen's thread only.
class StartupBoxes : public QObject {
    Q_OBJECT
public:
    static StartupBoxes& instance();
    static bool opening();
    static void setOpening(bool opening);
    // The opening failed: no one waiting is run, and none is under way any more.
    static void giveUp();
    // Runs `then` now when no opening is under way, else once the boxes are open; never when
    // `context` goes first or the opening fails.
    static void whenOpen(QObject* context, std::function<void()> then);

signals:
    void opened();

private:
    bool opening_ = false;
};

// The notice over the splash after a repair, in Uzbek above Russian; Enter,
// Escape, a tap on the barrier or "Davom etish" lets the start go on.
class StartupRepairNotice : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit StartupRepairNotice(
        const std::vector<store::BoxRepair>& repairs, QWidget* parent = nullptr);

    const BilingualText& text() const { return text_; }
    AppButton* continueButton() const { return continue_; }

private:
    BilingualText text_;
    AppButton* continue_ = nullptr;
};

// The window shown in place of the till's when the data cannot be opened:
// what went wrong and what to do, in Uzbek above Russian, and a button that
// closes it (onClose then runs), as Enter and Escape do.
class StartupRefusalWindow : public QWidget {
    Q_OBJECT
public:
    StartupRefusalWindow(
        const BilingualText& text, std::function<void()> onClose, QWidget* parent = nullptr);

    const BilingualText& text() const { return text_; }
    AppButton* closeButton() const { return close_; }

    // Takes the size its text needs on a screen of that free area, and its middle.
    void fitTo(const QRect& available);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kWidth = 1000;
    static constexpr int kScreenMargin = 40;

    BilingualText text_;
    std::function<void()> onClose_;
    QWidget* content_ = nullptr;
    AppButton* close_ = nullptr;
};

} // namespace zorv
