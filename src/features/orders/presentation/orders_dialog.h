#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/orders/domain/orders_use_case.h"
#include "features/orders/presentation/bloc/orders_bloc.h"
#include "features/orders/presentation/widgets/order_tile_delegate.h"
#include "features/orders/presentation/widgets/orders_list_model.h"

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QVBoxLayout;

namespace zorv {

namespace store {
class BoxListenable;
}

class AppButton;
class AppTap;
class BadgeCircleWidget;
class RemoteOrdersList;

// The stored sales newest first with the status filter, the local and the back-office
// search, one order in full, its reprint, the upload of unsent orders and the order actions.
// Closes with the OrderModel chosen for editing, or with nothing.
class OrdersDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit OrdersDialog(QWidget* parent = nullptr);
    ~OrdersDialog() override;

    OrdersBloc& bloc() const { return *bloc_; }
    QLineEdit* searchField() const { return search_; }
    // The search icon at the end of the field: the back-office search, as Enter.
    QAction* searchIcon() const { return searchIcon_; }
    QListView* list() const { return list_; }
    OrdersListModel* listModel() const { return model_; }
    QLabel* listMessage() const { return listMessage_; }
    // The busy circle above its words, in the list's place while a back-office search runs.
    QWidget* listBusy() const { return listBusy_; }
    QLabel* listBusyText() const { return listBusyText_; }
    RemoteOrdersList* remoteList() const { return remoteList_; }
    AppTap* sortButton(OrderSortType type) const
    {
        return sortButtons_[static_cast<std::size_t>(type)];
    }
    BadgeCircleWidget* badge(OrderSortType type) const
    {
        return badges_[static_cast<std::size_t>(type)];
    }
    AppTap* syncButton() const { return sync_; }
    // What the last request to the back office ended in, when it is to be told (a search or
    // a remote order not read, the upload button's outcome); hidden otherwise.
    QLabel* notice() const { return notice_; }
    AppTap* closeButton() const { return close_; }
    // The detail pane's buttons and texts; null while no order is shown.
    AppButton* printButton() const { return print_; }
    AppButton* refundButton() const { return refund_; }
    const std::vector<AppButton*>& actionButtons() const { return actions_; }
    QLabel* notFound() const { return notFound_; }
    QWidget* notFoundPicture() const { return notFoundPicture_; }
    QLabel* shownNumber() const { return number_; }
    // The lines of the shown order, as their cells read.
    const std::vector<std::vector<QLabel*>>& lineCells() const { return lineCells_; }
    // How many times the list was read again from the box.
    int reloads() const { return reloads_; }

private:
    void render(const OrdersState& state);
    void renderDetail(const OrdersState& state);
    QCoro::Task<> printShown();
    QCoro::Task<> uploadOnRequest();
    void followFailure(const OrdersState& state);
    void showNotice();
    void answer(std::optional<OrderModel> order);
    void reloadStored();
    void reloadRemote();

    std::shared_ptr<OrdersBloc> bloc_;
    std::shared_ptr<store::BoxListenable> listenable_;
    std::uint64_t listener_ = 0;
    std::shared_ptr<store::BoxListenable> remoteListenable_;
    std::uint64_t remoteListener_ = 0;
    int reloads_ = 0;
    Coalescer reload_ {[this] { reloadStored(); }};
    Coalescer remoteReload_ {[this] { reloadRemote(); }};
    std::optional<OrderSortType> lastSort_;
    // What the detail pane was built for: the selected order, by its list and its place in
    // it (a search or a filter keeps the index but may select another order), and the filter,
    // which decides the action buttons. Print, refund and edit act on shown_, the order the
    // pane shows.
    struct ShownFor {
        OrderList source;
        int row = -1;
        OrderSortType sort = OrderSortType::all;
        bool operator==(const ShownFor&) const = default;
    };
    std::optional<ShownFor> shownFor_;
    std::optional<OrderModel> shown_;

    QLineEdit* search_ = nullptr;
    QAction* searchIcon_ = nullptr;
    QListView* list_ = nullptr;
    OrdersListModel* model_ = nullptr;
    QLabel* listMessage_ = nullptr;
    QWidget* listBusy_ = nullptr;
    QLabel* listBusyText_ = nullptr;
    RemoteOrdersList* remoteList_ = nullptr;
    std::vector<AppTap*> sortButtons_;
    std::vector<BadgeCircleWidget*> badges_;
    std::vector<QLabel*> sortLabels_;
    AppTap* sync_ = nullptr;
    AppTap* close_ = nullptr;
    QStackedWidget* right_ = nullptr;
    QLabel* notFound_ = nullptr;
    QWidget* notFoundView_ = nullptr;
    QWidget* notFoundPicture_ = nullptr;
    QWidget* detail_ = nullptr;
    QVBoxLayout* detailHolder_ = nullptr;
    AppButton* print_ = nullptr;
    AppButton* refund_ = nullptr;
    QLabel* number_ = nullptr;
    std::vector<AppButton*> actions_;
    std::vector<std::vector<QLabel*>> lineCells_;
    // What the notice tells: the bloc's failure, or the upload button's outcome.
    enum class NoticeFrom { none, request, upload };
    NoticeFrom noticeFrom_ = NoticeFrom::none;
    // The failure last told, so that only a new one takes the notice from the upload.
    struct ToldFailure {
        OrdersRequest request;
        OrdersFailure failure;
        std::string message;
        bool operator==(const ToldFailure&) const = default;
    };
    std::optional<ToldFailure> toldFailure_;
    struct UploadOutcome {
        bool running = true;
        UploadReport report;
        bool answered = true; // false: the gateway failed outright
        std::size_t left = 0;
    };
    std::optional<UploadOutcome> upload_;
    QWidget* noticeBand_ = nullptr;
    QLabel* notice_ = nullptr;
    bool answered_ = false;
    bool printing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerOrdersScreens();

} // namespace zorv
