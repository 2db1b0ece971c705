#pragma once

#include "features/client/domain/client_search_args.h"
#include "features/client/presentation/bloc/client_search_bloc.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"

#include <memory>

class QLabel;
class QStackedWidget;

namespace zorv {

class AppAddNewButton;
class AppBlackText;
class ClientListView;
class SearchFieldOfSearchDialog;
class SimpleConnectionChecker;

// "Mijozni izlash": picks the client of a sale from the stored clients, or adds a new one
// through the creation form. The chosen client goes to the opener's callback, then the dialog
// closes itself, once; the close button closes it without calling back.
class ClientSearchDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit ClientSearchDialog(ClientSearchArgs args,
        SimpleConnectionChecker& checker = defaultChecker(), QWidget* parent = nullptr);
    ~ClientSearchDialog() override;

    ClientSearchBloc& bloc() const { return *bloc_; }
    QLineEdit* searchField() const;
    ClientListView* list() const { return list_; }
    AppAddNewButton* addButton() const { return addButton_; }
    // The view on show: the list, the busy view or the error.
    QWidget* currentBody() const;

    static SimpleConnectionChecker& defaultChecker();

private:
    void render(const ClientSearchState& state);
    void pick(const QModelIndex& index);
    void chosen(const ClientModel& client);
    static QCoro::Task<> openCreation(QPointer<ClientSearchDialog> self);

    ClientSearchArgs args_;
    bool closing_ = false;
    std::shared_ptr<ClientSearchBloc> bloc_;
    SearchFieldOfSearchDialog* search_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* initial_ = nullptr;
    QWidget* loading_ = nullptr;
    AppBlackText* failure_ = nullptr;
    QStackedWidget* listOrFound_ = nullptr;
    ClientListView* list_ = nullptr;
    QWidget* found_ = nullptr;
    AppBlackText* foundName_ = nullptr;
    AppBlackText* foundSurname_ = nullptr;
    AppBlackText* foundBalance_ = nullptr;
    AppAddNewButton* addButton_ = nullptr;
};

} // namespace zorv
