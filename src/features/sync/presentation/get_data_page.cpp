/*
 * Shows the first download. The page owns a sync controller started with getData and renders each
 * of its states into one of several bodies inside the background frame. Once the run completes
 * with employees stored, it signs the till in. render picks the view and rebuilds the body only
 * when the view, the failed list or the message changes, while the progress labels are refreshed
 * on every state. Leaving the route or destroying the page closes the controller, which ends the
 * run at its next state change.
 */
#include "features/sync/presentation/get_data_page.h"

#include "app/accessibility/accessible_rules.h"
#include "app/async/async_error_hook.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/no_employee_widget.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/sync/presentation/route_watch.h"
#include "features/sync/presentation/sync_failed_widgets.h"
#include "features/sync/presentation/sync_progress_ring.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/sync.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QVBoxLayout>

namespace zorv {

GetDataPage::GetDataPage(QWidget* parent)
    : QWidget(parent)
    , bloc_(std::make_shared<SyncBloc>())
    , bodyHost_(new QWidget)
{
    setObjectName(QStringLiteral("GetDataPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hostLayout = new QVBoxLayout(bodyHost_);
    hostLayout->setContentsMargins(hPx(32), vPx(32), hPx(32), vPx(32));
    bodyHost_->setMinimumHeight(vPx(360));
    frame_ = new AuthBackgroundWidget(bodyHost_, [this] { leave(); });
    layout->addWidget(frame_);

    // Every emitted state goes through render.
    bloc_->listen(this, [this](const SyncState& state) { render(state); });
    if (auto* language = LanguageProvider::instance()) {
        // The status line is made of the kind's words: they follow the language.
        connect(language, &LanguageProvider::changed, this, [this] { render(bloc_->state()); });
    }
    // Captures the shared pointer rather than this, so the lambda itself keeps the controller it
    // closes alive.
    whenRouteLeaves(this, [bloc = bloc_] { bloc->close(); });
    // Rendered once before the prepare event, so the progress view exists before any state
    // arrives.
    render(bloc_->state());
    // With getData, prepare adds the start event itself.
    bloc_->add(SyncPrepareEvent {SyncType::getData});
}

GetDataPage::~GetDataPage()
{
    // Closing here as well covers a page destroyed without its route leaving.
    bloc_->close();
}

void GetDataPage::leave()
{
    AppNavigation::popRoute(this);
}

QString GetDataPage::percentText() const
{
    return percent_ ? percent_->text() : QString();
}
QString GetDataPage::statusText() const
{
    return status_ ? status_->text() : QString();
}

// The old body is deleted later, not now, because this can run from a callback of the body being
// replaced, such as the sign-in retry button. The label pointers are cleared so render never
// writes into a deleted progress view; progressView sets them again after this call.
void GetDataPage::showBody(QWidget* body)
{
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    progress_ = nullptr;
    ring_ = nullptr;
    percent_ = nullptr;
    status_ = nullptr;
    body_ = body;
    bodyHost_->layout()->addWidget(body_);
    body_->show();
}

QWidget* GetDataPage::progressView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("getDataProgress"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(2);
    auto* ring = new SyncProgressRing(hPx(160));
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(vPx(32));
    auto* percent
        = new AppBlackText(QString(), {.alignment = Qt::AlignCenter, .weight = 700, .size = 28});
    percent->setObjectName(QStringLiteral("getDataPercent"));
    column->addWidget(percent);
    column->addSpacing(vPx(16));
    auto* status = new AppText636C79(QString(), {.alignment = Qt::AlignCenter, .size = 18});
    status->setObjectName(QStringLiteral("getDataStatus"));
    column->addWidget(status);
    column->addStretch(3);
    // The ring is the progress bar the status line names; the line under it its value.
    setAccessibleRules(ring,
        {.role = QAccessible::ProgressBar,
            .name = [status] { return status->text(); },
            .value = [percent] { return percent->text(); },
            .current = [ring] { return ring->value() * 100; },
            .minimum = 0,
            .maximum = 100});
    // showBody must come first, because it clears the pointers set just below.
    showBody(view);
    progress_ = view;
    ring_ = ring;
    percent_ = percent;
    status_ = status;
    return view;
}

void GetDataPage::signIn()
{
    try {
        Pref::setBool(PrefKeys::authentication_bool, true);
    } catch (const std::exception& e) {
        // The till stays signed out: the cashier reads why, and may write the mark again or
        // leave. What was downloaded stays stored.
        reportAsyncError(std::current_exception());
        view_ = View::signInFailed;
        showBody(new SyncFailedListWidget({},
            {.onRetry = [this] { signIn(); }, .onExit = [this] { leave(); }, .alert = false},
            texts::signInNotSaved(storageErrorText(e))));
        return;
    }
    // Set before navigating, so render ignores any state that arrives during or after the
    // navigation.
    signedIn_ = true;
    AppNavigation::pushAndRemoveUntil(PageRegistry::create(AppPage::accessLevel));
}

void GetDataPage::render(const SyncState& state)
{
    if (signedIn_) {
        return;
    }
    const bool completed = state.status == StateStatus::completed;
    // The employee box is read only for a completed state.
    const bool hasEmployees = completed && NuskBoxes::getEmployees().isNotEmpty();
    if (completed && hasEmployees) {
        signIn();
        return;
    }

    View wanted = View::progress;
    if (completed) {
        wanted = View::noEmployee;
    } else if (state.status == StateStatus::fail) {
        wanted = View::error;
    } else if (state.status == StateStatus::someFailSomeSuccess) {
        wanted = View::failures;
    }
    const auto failed = state.getFailedRepos();
    // Rebuilds only on a view change, or, for the failures view, when its list or message differs.
    // For example, two someFailSomeSuccess states with the same failed kinds and message keep the
    // same widget.
    if (wanted != view_
        || (wanted == View::failures
            && (failed != shownFailed_ || state.message != shownMessage_))) {
        view_ = wanted;
        shownFailed_ = failed;
        shownMessage_ = state.message;
        switch (wanted) {
        case View::progress:
            progressView();
            break;
        case View::noEmployee:
            // The no-employee view's action reloads every employee through the controller, not a
            // full run.
            showBody(new NoEmployeeWidget([this] { bloc_->add(SyncGetEmployeesEvent {}); }));
            break;
        case View::error:
            showBody(new ShowSingleErrorWidget(
                QString::fromStdString(state.failedRepo.value_or(SyncRepo {}).error.value_or("")),
                [this] { bloc_->add(SyncCallSomeFailSomeSuccessEvent {}); }));
            break;
        case View::failures:
            showBody(new SyncFailedListWidget(failed,
                {.onRetry = [this] { bloc_->add(SyncStartEvent {}); },
                    .onExit = [this] { leave(); },
                    .onShowError
                    = [this](const SyncRepo& repo) { bloc_->add(SyncShowSingleErrorEvent {repo}); },
                    .alert = false},
                QString::fromStdString(state.message)));
            break;
        case View::signInFailed:
        case View::none:
            break;
        }
    }
    // Only the progress view has a ring; the other views skip the label update.
    if (ring_) {
        // The ring takes a fraction, so 100 percent gives 1.0; the label shows two decimals, as in
        // "100.00 %".
        ring_->setValue(state.loadedPercentage / 100.0);
        percent_->setText(QString::number(state.loadedPercentage, 'f', 2) + QStringLiteral(" %"));
        // The kind's name, the localized suffix and an ellipsis, rebuilt on each state and on each
        // language change.
        status_->setText(state.getStatusMessage() + QLatin1Char(' ')
            + localized(texts::kLoadedSuffix) + QStringLiteral("..."));
    }
}

} // namespace zorv
