#pragma once

#include "features/sync/presentation/bloc/sync_bloc.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace zorv {

class AppBaseText;
class AuthBackgroundWidget;
class SyncProgressRing;

// The first download after the cash-box choice: runs every kind at once and shows a ring.
// Once the run completes with an employee stored, it marks the till signed in and opens the
// access screen over an emptied stack; without employees it offers to load them again.
// Back (and "Chiqish") return to the cash-box choice, leaving the till signed out.
class GetDataPage : public QWidget {
    Q_OBJECT
public:
    explicit GetDataPage(QWidget* parent = nullptr);
    ~GetDataPage() override;

    SyncBloc& bloc() const { return *bloc_; }
    SyncProgressRing* ring() const { return ring_; }
    AuthBackgroundWidget* frame() const { return frame_; }
    // "0.00 %" and the status line of the progress view.
    QString percentText() const;
    QString statusText() const;

private:
    void render(const SyncState& state);
    void showBody(QWidget* body);
    void leave();
    // Marks the till signed in and opens the access screen; when the mark cannot be written,
    // shows why with a retry.
    void signIn();
    QWidget* progressView();

    std::shared_ptr<SyncBloc> bloc_;
    QWidget* bodyHost_;
    AuthBackgroundWidget* frame_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* progress_ = nullptr;
    SyncProgressRing* ring_ = nullptr;
    AppBaseText* percent_ = nullptr;
    AppBaseText* status_ = nullptr;
    enum class View { progress, noEmployee, error, failures, signInFailed, none };
    View view_ = View::none;
    std::vector<SyncRepo> shownFailed_;
    std::string shownMessage_;
    bool signedIn_ = false;
};

} // namespace zorv
