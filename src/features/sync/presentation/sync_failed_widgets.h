#pragma once

#include "features/sync/domain/sync_for.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace zorv {

struct SyncFailedListActions {
    std::function<void()> onRetry;
    std::function<void()> onExit;
    std::function<void(const SyncRepo&)> onShowError = {};
    // The dialog's alert form (a title, text actions) rather than the page's button row.
    bool alert = false;
};

// The failed kinds, each a tappable row of its icon and capitalised name, with "Chiqish" and
// "Qayta urinish". A run that failed on its own (its last write) shows "ERROR: " and that
// error under the kinds.
class SyncFailedListWidget : public QWidget {
    Q_OBJECT
public:
    SyncFailedListWidget(const std::vector<SyncRepo>& failed, SyncFailedListActions actions,
        const QString& runError = {}, QWidget* parent = nullptr);
};

// The dialog's detail of one failed kind: the whole title is one press that goes back.
class SyncFailedDetailWidget : public QWidget {
    Q_OBJECT
public:
    SyncFailedDetailWidget(
        const SyncRepo& repo, std::function<void()> onBack, QWidget* parent = nullptr);
};

// The first-download page's error view: the error text and "Orqaga".
class ShowSingleErrorWidget : public QWidget {
    Q_OBJECT
public:
    ShowSingleErrorWidget(
        const QString& error, std::function<void()> onBack, QWidget* parent = nullptr);
};

// The error text as the page shows it: the bare text "net" becomes the no-internet message;
// any other text, "network" among them, is shown as it came.
QString shownErrorText(const QString& error);

} // namespace zorv
