/*
 * Builds the widgets that show a sync run's failures: the list of failed kinds with exit and retry
 * actions, the detail of one failed kind, and the single error view with a back button. Each
 * widget takes its callbacks at construction and wires them to taps, keeping no state of its own
 * afterwards. SyncFailedListActions::alert chooses between two forms of the list: a titled dialog
 * card with text actions, or a page column with full buttons.
 */
#include "features/sync/presentation/sync_failed_widgets.h"

#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/buttons/app_secondary_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/sync/presentation/bloc/sync_state.h"
#include "features/sync/presentation/sync_progress_status_widget.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sync.h"
#include "utils/image/to_image_extention.h"

#include <QHBoxLayout>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

QString kindName(SyncFor kind)
{
    // Supplies the kind part of each failed row's object name.
    return QString::fromStdString(enumName(kind));
}

// A row of the kind's icon and its capitalised name in bold, tappable.
QWidget* failedRow(const SyncRepo& repo, std::function<void(const SyncRepo&)> onShowError)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, vPx(8), 0, vPx(8));
    line->setSpacing(hPx(12));
    // The row's height is fixed at 44 vertical units, its 8-unit top and bottom margins included.
    content->setFixedHeight(vPx(44));
    line->addWidget(new SyncProgressStatusWidget(repo.status), 0, Qt::AlignVCenter);
    line->addWidget(
        new AppBlackText(syncForFailedName(repo.syncFor), {.weight = 700}), 1, Qt::AlignVCenter);
    // The repo is copied into the tap handler, so the row reports its own kind even after the
    // caller's vector is gone.
    auto* tap = new AppTap(content, {.onTap = [repo, onShowError] { onShowError(repo); }});
    tap->setObjectName(QStringLiteral("syncFailed_%1").arg(kindName(repo.syncFor)));
    tap->setAccessibleName(syncForFailedName(repo.syncFor));
    return tap;
}

// A flat text action of an alert dialog.
QWidget* textAction(const QString& label, const QString& name, std::function<void()> onTap)
{
    // The label's margins widen the tap area around the text.
    auto* text = new AppPrimaryText(label, {.weight = 600});
    text->setContentsMargins(hPx(12), vPx(8), hPx(12), vPx(8));
    auto* tap = new AppTap(text, {.onTap = std::move(onTap)});
    tap->setObjectName(name);
    tap->setAccessibleName(label);
    return tap;
}

QWidget* gap(int v)
{
    auto* w = new QWidget;
    w->setFixedHeight(vPx(v));
    return w;
}

} // namespace

QString shownErrorText(const QString& error)
{
    // Only the exact, case-sensitive text "net" is replaced.
    if (error == QStringLiteral("net")) {
        return localized(texts::kNoInternet);
    }
    return error;
}

SyncFailedListWidget::SyncFailedListWidget(const std::vector<SyncRepo>& failed,
    SyncFailedListActions actions, const QString& runError, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SyncFailedList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    std::vector<QWidget*> children;
    // The alert form opens with a bold title and a 16-unit gap; the page form has neither.
    if (actions.alert) {
        children.push_back(
            new AppBlackText(localized(texts::kErrors), {.weight = 700, .size = 22}));
        children.push_back(gap(16));
    }
    // Rows keep the order of failed. An empty list leaves only the optional error line, the gap
    // and the actions.
    for (const SyncRepo& repo : failed) {
        children.push_back(failedRow(repo, actions.onShowError));
    }
    // An empty run error adds no line. In the alert the error aligns left with the rows; on the
    // page it is centered.
    if (!runError.isEmpty()) {
        auto* error = new AppText99A0A8(QStringLiteral("ERROR: ") + runError,
            {.alignment = actions.alert ? Qt::AlignLeft : Qt::AlignCenter});
        error->setObjectName(QStringLiteral("syncRunError"));
        children.push_back(error);
    }
    children.push_back(gap(24));

    const QString exitLabel = localized(texts::kExit);
    const QString retryLabel = localized(texts::kTryAgain);
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    // In the alert, the leading stretch pushes the two text actions to the right, exit before
    // retry. On the page, both buttons share the width equally with stretch 1.
    if (actions.alert) {
        buttons->setSpacing(hPx(16));
        buttons->addStretch(1);
        buttons->addWidget(textAction(exitLabel, QStringLiteral("syncExitButton"), actions.onExit));
        buttons->addWidget(
            textAction(retryLabel, QStringLiteral("syncRetryButton"), actions.onRetry));
    } else {
        buttons->setSpacing(hPx(24));
        auto* exit = new AppSecondaryButton(actions.onExit, exitLabel);
        exit->setObjectName(QStringLiteral("syncExitButton"));
        auto* retry = new AppButton({.onTap = actions.onRetry, .label = retryLabel});
        retry->setObjectName(QStringLiteral("syncRetryButton"));
        buttons->addWidget(exit, 1);
        buttons->addWidget(retry, 1);
    }
    children.push_back(row);

    // The alert wraps everything in a dialog card whose children stretch across. The page adds the
    // children bare between two equal stretches, which centers them vertically.
    if (actions.alert) {
        layout->addWidget(new AppDialogBgWidget(children,
            {.padding = QMargins(hPx(24), vPx(24), hPx(24), vPx(16)),
                .autofocus = false,
                .crossAlignment = CrossAlignment::stretch}));
    } else {
        layout->addStretch(1);
        for (QWidget* child : children) {
            layout->addWidget(child);
        }
        layout->addStretch(1);
    }
}

SyncFailedDetailWidget::SyncFailedDetailWidget(
    const SyncRepo& repo, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SyncFailedDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The icon, name and error text all sit inside one widget, so a single AppTap covers the whole
    // title.
    auto* title = new QWidget;
    auto* column = new QVBoxLayout(title);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* icon = ToImageExtention::toSvgAsset(QStringLiteral("assets/icons/sync_error.svg"));
    icon->setFixedSize(hPx(24), hPx(24));
    head->addWidget(icon);
    head->addSpacing(hPx(12));
    head->addWidget(
        new AppBlackText(syncForFailedName(repo.syncFor), {.weight = 700, .size = 20}), 1);
    column->addLayout(head);
    column->addSpacing(vPx(12));
    auto* error = new AppText99A0A8(
        QStringLiteral("ERROR: ") + QString::fromStdString(repo.error.value_or("")));
    error->setObjectName(QStringLiteral("syncErrorText"));
    column->addWidget(error);

    auto* tap = new AppTap(title, {.onTap = std::move(onBack)});
    tap->setObjectName(QStringLiteral("syncErrorDetail"));
    tap->setAccessibleName(syncForFailedName(repo.syncFor));
    layout->addWidget(new AppDialogBgWidget({tap},
        {.padding = QMargins(hPx(24), vPx(24), hPx(24), vPx(24)),
            .autofocus = false,
            .crossAlignment = CrossAlignment::stretch}));
}

ShowSingleErrorWidget::ShowSingleErrorWidget(
    const QString& error, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowSingleErrorWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretches above and below center the text and the back button vertically in the page.
    layout->addStretch(1);
    auto* text
        = new AppBlackText(shownErrorText(error), {.alignment = Qt::AlignCenter, .size = 18});
    text->setObjectName(QStringLiteral("syncErrorText"));
    layout->addWidget(text);
    layout->addSpacing(vPx(24));
    auto* back = new AppButton({.onTap = std::move(onBack), .label = localized(texts::kBack)});
    back->setObjectName(QStringLiteral("syncBackButton"));
    layout->addWidget(back);
    layout->addStretch(1);
}

} // namespace zorv
