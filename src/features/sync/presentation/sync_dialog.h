#pragma once

#include "app/navigation/app_navigation.h"
#include "features/sync/domain/sync_type.h"
#include "features/sync/presentation/bloc/sync_bloc.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zorv {

class SyncProgressStatusWidget;

// The sync dialog over the sell screen: the question before the start, the rows of the kinds
// while the run goes, the failed kinds at its end; it closes itself once the run completes.
// Pops true when the cashier cancels at the question, nothing in every other case. Enter
// goes to the controller; Escape closes only the question.
class SyncDialog : public QWidget {
    Q_OBJECT
public:
    explicit SyncDialog(SyncType type, QWidget* parent = nullptr);
    ~SyncDialog() override;

    SyncBloc& bloc() const { return *bloc_; }
    // The icon of a kind's row in the progress list, while it shows.
    SyncProgressStatusWidget* rowStatus(SyncFor kind) const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const SyncState& state);
    void showBody(QWidget* body);
    void closeWith(RouteResult result);

    QWidget* question();
    QWidget* progressList(const SyncState& state);
    QWidget* failureList(const SyncState& state);
    QWidget* failureDetail(const SyncState& state);

    std::shared_ptr<SyncBloc> bloc_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    std::optional<StateStatus> shownStatus_;
    std::vector<SyncRepo> shownFailed_;
    std::string shownMessage_;
    std::map<SyncFor, SyncProgressStatusWidget*> rows_;
    bool closing_ = false;
};

} // namespace zorv
