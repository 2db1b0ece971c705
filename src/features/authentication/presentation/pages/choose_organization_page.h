#pragma once

#include "features/authentication/data/models/organization_model.h"
#include "features/authentication/presentation/bloc/choose_organization_bloc.h"
#include "features/authentication/presentation/widgets/app_choose_field.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zorv {

class AppButton;
class AuthBackgroundWidget;

// The organization and store choice that follows a successful sign-in. "Keyingisi" (or Enter,
// once a store is chosen) stores the organization and the store and opens the cash-box choice
// above this page. Back wipes every stored box but the finance operations and starts a fresh
// sign-in page in place of this one.
class ChooseOrganizationPage : public QWidget {
    Q_OBJECT

public:
    explicit ChooseOrganizationPage(
        std::vector<OrganizationModel> organizations, QWidget* parent = nullptr);
    ~ChooseOrganizationPage() override;

    ChooseOrganizationBloc& bloc() const { return *bloc_; }
    AuthBackgroundWidget* frame() const { return frame_; }
    AppChooseField<OrganizationModel>* organizationField() const { return organizationField_; }
    AppChooseField<StoreRolePositionModel>* storeField() const { return storeField_; }
    AppButton* nextButton() const { return nextButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const ChooseOrganizationState& state);
    void submit();
    void back();

    std::shared_ptr<ChooseOrganizationBloc> bloc_;
    AuthBackgroundWidget* frame_;
    AppChooseField<OrganizationModel>* organizationField_;
    AppChooseField<StoreRolePositionModel>* storeField_;
    AppButton* nextButton_;
    // The state of the last rebuild, which a submit stores.
    ChooseOrganizationState shown_;
};

} // namespace zorv
