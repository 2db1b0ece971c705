/*
 * Shows the sync dialog's body for each SyncState the controller emits and closes its route at the
 * right points. The constructor wires the shortcuts, the state listener and the route watch,
 * renders the current state and only then asks the controller to prepare the given type. render
 * either updates row icons in place or builds a new body, which showBody swaps in as the layout's
 * single child. closeWith pops the route at most once.
 */
#include "features/sync/presentation/sync_dialog.h"

#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/buttons/yes_no_buttons.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "features/sync/presentation/route_watch.h"
#include "features/sync/presentation/sync_failed_widgets.h"
#include "features/sync/presentation/sync_progress_status_widget.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sync.h"
#include "utils/image/to_image_extention.h"
#include "utils/shortcuts/shortcuts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

SyncDialog::SyncDialog(SyncType type, QWidget* parent)
    : QWidget(parent)
    , bloc_(std::make_shared<SyncBloc>([this] { closeWith({}); }))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("SyncDialog"));
    setFocusPolicy(Qt::StrongFocus);
    layout_->setContentsMargins(0, 0, 0, 0);

    ShortcutMap keys;
    keys.bind(Qt::Key_Escape, IntentEscape {});
    keys.bindEnter(true);
    IntentActions actions;
    actions.on<IntentEnter>([this](const IntentEnter&) { bloc_->add(SyncEnterIntentEvent {}); });
    actions.on<IntentEscape>([this](const IntentEscape&) {
        if (bloc_->state().status == StateStatus::initial) {
            closeWith(true);
        }
    });
    ShortcutScope::install(this, std::move(keys), std::move(actions));

    // Every emitted state goes through render; the render call below shows the current state at
    // once, before the prepare event is added.
    bloc_->listen(this, [this](const SyncState& state) { render(state); });
    // The lambda holds its own share of the controller, so it can still close it after the dialog
    // is gone. The destructor closes it as well, for a dialog deleted while no route watch was set
    // up.
    whenRouteLeaves(this, [bloc = bloc_] { bloc->close(); });
    render(bloc_->state());
    bloc_->add(SyncPrepareEvent {type});
}

SyncDialog::~SyncDialog()
{
    bloc_->close();
}

void SyncDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

QSize SyncDialog::sizeHint() const
{
    // The dialog sizes itself to the current body, and showBody calls updateGeometry after each
    // swap so that this hint is read again.
    return body_ ? body_->sizeHint() : QWidget::sizeHint();
}

SyncProgressStatusWidget* SyncDialog::rowStatus(SyncFor kind) const
{
    const auto found = rows_.find(kind);
    return found == rows_.end() ? nullptr : found->second;
}

void SyncDialog::closeWith(RouteResult result)
{
    // The completed state and several buttons can each ask to close, so only the first call pops
    // the route.
    if (closing_) {
        return;
    }
    closing_ = true;
    AppNavigation::popRoute(this, std::move(result));
}

void SyncDialog::render(const SyncState& state)
{
    // A completed run swaps in an empty body before popping, so the finished rows do not stay on
    // screen while the route leaves.
    if (state.status == StateStatus::completed) {
        showBody(new QWidget);
        shownStatus_ = state.status;
        closeWith({});
        return;
    }
    // The same status keeps the body, except that a partial failure is rebuilt when its failed
    // list or message has changed. shownStatus_ is empty before the first render, so that render
    // always builds. Example: loading to loading, with one kind going from inProgress to done,
    // only updates that kind's row icon.
    const bool sameView = shownStatus_ == state.status
        && (state.status != StateStatus::someFailSomeSuccess
            || (shownFailed_ == state.getFailedRepos() && shownMessage_ == state.message));
    if (sameView) {
        for (const auto& [kind, repo] : state.repos) {
            if (auto* row = rowStatus(kind)) {
                row->setStatus(repo.status);
            }
        }
        return;
    }
    shownStatus_ = state.status;
    shownFailed_ = state.getFailedRepos();
    shownMessage_ = state.message;
    // The old body's icons go away with it. Only progressList refills the map; the other bodies
    // leave it empty, so rowStatus returns null while they show.
    rows_.clear();
    switch (state.status) {
    case StateStatus::fail:
        showBody(failureDetail(state));
        break;
    case StateStatus::loading:
        showBody(progressList(state));
        break;
    case StateStatus::someFailSomeSuccess:
        showBody(failureList(state));
        break;
    default:
        showBody(question());
        break;
    }
}

void SyncDialog::showBody(QWidget* body)
{
    // Focus is read before the old body hides, because hiding a focused child moves focus
    // elsewhere. When the dialog or any of its children held focus, it is put back on the dialog.
    const bool hadFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    if (body_) {
        body_->hide();
        // deleteLater lets a body be replaced from within a handler of one of its own buttons.
        body_->deleteLater();
    }
    body_ = body;
    layout_->addWidget(body_);
    body_->show();
    updateGeometry();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

QWidget* SyncDialog::question()
{
    auto* picture = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/sync_warning.svg"));
    picture->setFixedSize(hPx(96), hPx(96));
    auto* title = inLanguage(
        new AppBlackText({}, {.alignment = Qt::AlignCenter, .weight = 700, .size = 20}),
        texts::kSyncUpdatesData);
    title->setObjectName(QStringLiteral("syncQuestion"));
    auto* hint = inLanguage(
        new AppText99A0A8({}, {.alignment = Qt::AlignCenter}), texts::kSyncTakesSeconds);
    // Yes starts the run; Cancel pops true, the same result as Escape at the question.
    auto* buttons = new YesNoButtons([this] { bloc_->add(SyncStartEvent {}); },
        [this] { closeWith(true); }, localized(texts::kCancel), localized(texts::kUpdateYes));
    inLanguageLabel(buttons->noButton(), texts::kCancel);
    inLanguageLabel(buttons->yesButton(), texts::kUpdateYes);
    buttons->noButton()->setObjectName(QStringLiteral("syncCancelButton"));
    buttons->yesButton()->setObjectName(QStringLiteral("syncStartButton"));
    auto* gap = [](int h) {
        auto* w = new QWidget;
        w->setFixedHeight(vPx(h));
        return w;
    }(24);
    auto* gap2 = new QWidget;
    gap2->setFixedHeight(vPx(12));
    auto* gap3 = new QWidget;
    gap3->setFixedHeight(vPx(32));
    return new AppDialogBgWidget({picture, gap, title, gap2, hint, gap3, buttons},
        {.padding = QMargins(hPx(32), vPx(40), hPx(32), vPx(32)), .autofocus = false});
}

QWidget* SyncDialog::progressList(const SyncState& state)
{
    std::vector<QWidget*> children;
    for (const auto& [kind, repo] : state.repos) {
        auto* row = new QWidget;
        row->setObjectName(
            QStringLiteral("syncRow_%1").arg(QString::fromStdString(enumName(kind))));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, vPx(8), 0, vPx(8));
        line->setSpacing(hPx(16));
        auto* icon = new SyncProgressStatusWidget(repo.status);
        // Each kind's icon is kept so that later states with the same status can update it in
        // place.
        rows_[kind] = icon;
        line->addWidget(icon);
        auto* title = new AppBlackText({}, {.size = 18});
        title->setObjectName(QStringLiteral("syncRowTitle"));
        followLanguage(title, [title, kind] { title->setText(syncForTitle(kind)); });
        line->addWidget(title, 1);
        children.push_back(row);
    }
    auto* gap = new QWidget;
    gap->setFixedHeight(vPx(16));
    children.push_back(gap);
    auto* close = inLanguageLabel(
        new AppSecondaryButton([this] { closeWith({}); }, localized(texts::kClose)), texts::kClose);
    close->setObjectName(QStringLiteral("syncCloseButton"));
    children.push_back(close);
    return new AppDialogBgWidget(children,
        {.padding = QMargins(hPx(32), vPx(32), hPx(32), vPx(32)),
            .autofocus = false,
            .crossAlignment = CrossAlignment::stretch});
}

QWidget* SyncDialog::failureList(const SyncState& state)
{
    // Retry restarts the run and Exit pops with no result. Tapping a row asks the controller for
    // that kind's single error, and the state's message is shown as the run error.
    return new SyncFailedListWidget(state.getFailedRepos(),
        {.onRetry = [this] { bloc_->add(SyncStartEvent {}); },
            .onExit = [this] { closeWith({}); },
            .onShowError
            = [this](const SyncRepo& repo) { bloc_->add(SyncShowSingleErrorEvent {repo}); },
            .alert = true},
        QString::fromStdString(state.message));
}

QWidget* SyncDialog::failureDetail(const SyncState& state)
{
    // With no failed repo in the state, a default SyncRepo is shown.
    const SyncRepo repo = state.failedRepo.value_or(SyncRepo {});
    return new SyncFailedDetailWidget(
        repo, [this] { bloc_->add(SyncCallSomeFailSomeSuccessEvent {}); });
}

} // namespace zorv
