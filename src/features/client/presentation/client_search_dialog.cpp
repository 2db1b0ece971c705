/*
 * Builds the client search dialog as a stack of three views: the list view (search field, client
 * list or found-client panel, add button), a busy view and an error text. It drives them from a
 * ClientSearchBloc seeded with the locally stored clients. Every bloc state goes through render,
 * which picks the view and refills the list. A row click asks the bloc for that client, and the
 * bloc's callback reaches chosen, which hands the client to the opener once and closes the dialog.
 * The add button awaits the creation dialog and feeds any created client back into the bloc.
 */
#include "features/client/presentation/client_search_dialog.h"

#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/client/presentation/client_create_dialog.h"
#include "features/client/presentation/widgets/client_list.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/buttons/activity_indicator.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/search_field_of_search_dialog.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/in_language.h"
#include "l10n/texts/client.h"
#include "l10n/texts/common.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/network/simple_connection_checker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// One label-and-value row of the found-client view (RowTextClintSearch).
QWidget* clientRow(const TextPair& label, AppBlackText*& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, vPx(4), 0, vPx(4));
    auto* caption = new AppText636C79(QString());
    // The caption is set again on each language change, with a colon after the localized label.
    followLanguage(
        caption, [caption, label] { caption->setText(localized(label) + QStringLiteral(":")); });
    layout->addWidget(caption);
    layout->addStretch(1);
    // value is written through the reference, so the dialog keeps a pointer to this label and
    // render can fill its text later.
    value = new AppBlackText(QString(), {.weight = 600});
    layout->addWidget(value);
    return row;
}

std::vector<ClientModel> storedClients()
{
    // Copies the clients held in the local store into a vector; they are read once, when the
    // dialog is built.
    return NuskBoxes::getClients().values().toList();
}

} // namespace

SimpleConnectionChecker& ClientSearchDialog::defaultChecker()
{
    // Callers that pass no checker get the shared instance through the constructor's default
    // argument.
    return SimpleConnectionChecker::instance();
}

ClientSearchDialog::ClientSearchDialog(
    ClientSearchArgs args, SimpleConnectionChecker& checker, QWidget* parent)
    : AppDialogBgWidget({},
        {.padding = QMargins(hPx(24), vPx(20), hPx(24), vPx(24)),
            .width = getH(640),
            .height = getV(760),
            .autofocus = false,
            .crossAlignment = CrossAlignment::stretch},
        parent)
    , args_(std::move(args))
{
    setObjectName(QStringLiteral("ClientSearchDialog"));
    auto* top = new AppDialogTop(QString());
    // The title and the accessible name both follow the current language.
    followLanguage(this, [this, top] {
        const QString title = localized(texts::kSearchClient);
        setAccessibleName(title);
        top->setTitle(title);
    });
    column()->addWidget(top);
    column()->addSpacing(vPx(16));

    // body_ holds initial_, loading_ and failure_ in that order, and render switches between them.
    body_ = new QStackedWidget;
    column()->addWidget(body_, 1);

    // The list view.
    initial_ = new QWidget;
    initial_->setObjectName(QStringLiteral("ClientSearchInitialWidget"));
    auto* initialColumn = new QVBoxLayout(initial_);
    initialColumn->setContentsMargins(0, 0, 0, 0);
    initialColumn->setSpacing(0);
    // Each edit of the search text goes to the bloc as a search event; the search action itself
    // does nothing.
    search_ = new SearchFieldOfSearchDialog(
        {.onChanged = [this](const QString& text) { bloc_->add(ClientSearchSearchEvent {text}); },
            .onSearch = [] {}});
    initialColumn->addWidget(search_);
    initialColumn->addSpacing(vPx(16));
    initialColumn->addWidget(
        inLanguage(new AppBlackText(QString(), {.weight = 600}), texts::kExistingUsers));
    initialColumn->addSpacing(vPx(8));
    // Inside the list view, listOrFound_ swaps between the client list and the found-client panel.
    listOrFound_ = new QStackedWidget;
    list_ = new ClientListView;
    connect(list_, &QListView::clicked, this, &ClientSearchDialog::pick);
    listOrFound_->addWidget(list_);
    found_ = new QWidget;
    found_->setObjectName(QStringLiteral("FoundClientWidget"));
    auto* foundColumn = new QVBoxLayout(found_);
    foundColumn->setContentsMargins(0, 0, 0, 0);
    foundColumn->addWidget(clientRow(texts::kFirstName, foundName_));
    foundColumn->addWidget(clientRow(texts::kSurname, foundSurname_));
    foundColumn->addWidget(clientRow(texts::kBalance, foundBalance_));
    foundColumn->addStretch(1);
    listOrFound_->addWidget(found_);
    initialColumn->addWidget(listOrFound_, 1);
    initialColumn->addSpacing(vPx(16));
    // openCreation takes a QPointer, built here from this, so the detached task can tell whether
    // the dialog was destroyed while the creation dialog was open.
    addButton_ = new AppAddNewButton([this] { spawn(openCreation(this)); }, QString());
    followLanguage(addButton_, [add = addButton_] { add->setLabel(localized(texts::kAddNew)); });
    addButton_->setObjectName(QStringLiteral("add new client"));
    initialColumn->addWidget(addButton_, 0, Qt::AlignLeft);
    body_->addWidget(initial_);

    // The busy view.
    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("ClientSearchLoadingWidget"));
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ActivityIndicator(AppColors::primary, 14), 0, Qt::AlignHCenter);
    loadingColumn->addSpacing(vPx(12));
    loadingColumn->addWidget(inLanguage(
        new AppBlackText(QString(), {.alignment = Qt::AlignCenter}), texts::kSearchingClient));
    loadingColumn->addStretch(1);
    body_->addWidget(loading_);

    // The error.
    failure_ = new AppBlackText(QString(), {.alignment = Qt::AlignCenter, .weight = 600});
    failure_->setObjectName(QStringLiteral("client search error"));
    body_->addWidget(failure_);

    // The bloc is made only after every view exists, because the listener and the first render
    // touch them. The connection check is sent after the first render, so its states reach render
    // too.
    bloc_ = std::make_shared<ClientSearchBloc>(storedClients(), checker);
    bloc_->listen(this, [this](const ClientSearchState& state) { render(state); });
    render(bloc_->state());
    bloc_->add(ClientsSearchCheckForConnectionEvent {});
}

ClientSearchDialog::~ClientSearchDialog()
{
    bloc_->close();
}

QLineEdit* ClientSearchDialog::searchField() const
{
    return search_->field();
}

QWidget* ClientSearchDialog::currentBody() const
{
    return body_->currentWidget();
}

void ClientSearchDialog::render(const ClientSearchState& state)
{
    // The initial and success statuses both show the list view. inProgress shows the busy view,
    // and failure shows the error text with the state's message.
    switch (state.status) {
    case SubmissionStatus::initial:
    case SubmissionStatus::success:
        body_->setCurrentWidget(initial_);
        break;
    case SubmissionStatus::inProgress:
        body_->setCurrentWidget(loading_);
        break;
    case SubmissionStatus::failure:
        failure_->setText(QString::fromStdString(state.errorMessage));
        body_->setCurrentWidget(failure_);
        break;
    }
    // A found client fills the three labels and shows the panel in place of the list. The rows are
    // still set below either way, so the list is current when it comes back.
    if (state.client) {
        foundName_->setText(QString::fromStdString(state.client->name));
        foundSurname_->setText(QString::fromStdString(state.client->surname));
        const Number& balance = state.client->balance;
        // An integral balance shows as a whole number, for example 1500 as "1500". Any other
        // balance goes through double, for example 12.5 as "12.5".
        foundBalance_->setText(balance.isInteger() ? QString::number(balance.asInteger())
                                                   : QString::number(balance.toDouble()));
        listOrFound_->setCurrentWidget(found_);
    } else {
        listOrFound_->setCurrentWidget(list_);
    }
    // setRows resets the model only when the list differs, so calling it on every state does not
    // reset the view.
    list_->clientModel()->setRows(state.clients);
}

void ClientSearchDialog::pick(const QModelIndex& index)
{
    // Clicks count only in the initial status; while busy, failed or after a success they are
    // ignored.
    if (!index.isValid() || bloc_->state().status != SubmissionStatus::initial)
        return;
    const ClientModel client = list_->clientModel()->clientAt(index.row());
    // The bloc's callback may run after the dialog is gone; the QPointer makes it do nothing then.
    QPointer<ClientSearchDialog> self(this);
    bloc_->add(ClientSearchGetClientSingleEvent {client, [self](const ClientModel& picked) {
                                                     if (self)
                                                         self->chosen(picked);
                                                 }});
}

void ClientSearchDialog::chosen(const ClientModel& client)
{
    // The dialog hands on one client and closes itself once; a close meanwhile ended it.
    if (closing_)
        return;
    closing_ = true;
    // An empty callback is skipped, and the dialog still closes.
    if (args_.onClientChosen)
        args_.onClientChosen(client);
    AppNavigation::popRoute(this);
}

QCoro::Task<> ClientSearchDialog::openCreation(QPointer<ClientSearchDialog> self)
{
    // The raw pointer is taken before the await, since self may be null once the creation dialog
    // returns.
    QWidget* context = self.data();
    const RouteResult result = co_await appShowDialog(new ClientCreateDialog, context);
    // Nothing more happens if this dialog was destroyed or has started closing while the creation
    // dialog was open.
    if (!self || self->closing_)
        co_return;
    // Only a ClientModel result is passed on; any other close of the creation dialog adds nothing.
    if (auto created = resultAs<ClientModel>(result))
        self->bloc_->add(ClientSearchClientCreatedEvent {*created});
}

} // namespace zorv
