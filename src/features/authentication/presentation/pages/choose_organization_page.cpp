/*
 * Lets the cashier pick an organization and then one of its stores; Next stores both and opens the
 * cash-box choice above this page. The constructor builds the two choosers and the button empty,
 * and render fills them from a bloc state. Render runs once at construction, again on each new
 * bloc state and again on each language change, and it saves that state in shown_. The button,
 * Enter and submit all read shown_, so they act on what the cashier sees. Back wipes the stored
 * boxes before a new sign-in page replaces this one.
 */
#include "features/authentication/presentation/pages/choose_organization_page.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "features/authentication/presentation/pages/auth_page.h"
#include "features/authentication/presentation/pages/choose_cash_box_page.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/keypad/display_focus.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings.h"
#include "l10n/texts/sign_in.h"
#include "storage/nusk/nusk_boxes.h"
#include "utils/pref/pref.h"
#include "utils/shortcuts/shortcuts.h"

#include <QApplication>
#include <QVBoxLayout>

namespace zorv {

ChooseOrganizationPage::ChooseOrganizationPage(
    std::vector<OrganizationModel> organizations, QWidget* parent)
    : QWidget(parent)
    , bloc_(std::make_shared<ChooseOrganizationBloc>(std::move(organizations)))
{
    setObjectName(QStringLiteral("ChooseOrganizationPage"));
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(16));
    // Both choosers start with no items and an empty label. The render call at the end of the
    // constructor fills them before the page can be shown.
    organizationField_
        = new AppChooseField<OrganizationModel>({}, {}, {}, [](auto*) { return QString(); });
    organizationField_->setObjectName(QStringLiteral("organizationField"));
    column->addWidget(organizationField_);
    storeField_
        = new AppChooseField<StoreRolePositionModel>({}, {}, {}, [](auto*) { return QString(); });
    storeField_->setObjectName(QStringLiteral("storeField"));
    column->addWidget(storeField_);
    // The organization's chooser, named by what it chooses, holds the focus the page is given.
    keepFocusOnDisplay(this, organizationField_->frame());
    column->addSpacing(vPx(4));
    // The tap checks the store itself as well as relying on the disabled look, so a tap can never
    // submit without a store.
    nextButton_ = new AppButton(AppButtonParams {.onTap = [this] {
        if (shown_.selectedStore) {
            submit();
        }
    }});
    nextButton_->setObjectName(QStringLiteral("organizationNextButton"));
    column->addWidget(nextButton_);

    frame_ = new AuthBackgroundWidget(content, [this] { back(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    ShortcutScope::install(this, ShortcutMap().bindEnter(true),
        IntentActions().on<IntentEnter>([this](const IntentEnter&) {
            // Like the button: nothing happens without a store.
            if (shown_.selectedStore) {
                submit();
            }
        }));

    // Each new state rebuilds the page. A language change re-renders the unchanged state so every
    // localized text is fetched again. The direct call below fills the page before any state
    // arrives.
    bloc_->listen(this, [this](const ChooseOrganizationState& state) { render(state); });
    if (auto* language = LanguageProvider::instance()) {
        connect(language, &LanguageProvider::changed, this, [this] { render(bloc_->state()); });
    }
    render(bloc_->state());
}

ChooseOrganizationPage::~ChooseOrganizationPage()
{
    // The page closes the bloc it made when it goes.
    bloc_->close();
}

void ChooseOrganizationPage::render(const ChooseOrganizationState& state)
{
    // Saved first, so the pick actions and a later submit see the same state that is drawn.
    shown_ = state;
    organizationField_->set(
        state.organizations, state.selectedOrganization,
        [this](const OrganizationModel& organization) {
            // An organization pick carries no store and a store pick carries no organization; the
            // bloc decides what each one clears or keeps.
            bloc_->add(ChooseOrganizationChooseEvent {organization, std::nullopt});
        },
        [](const OrganizationModel* organization) {
            return organization ? QString::fromStdString(organization->legalName)
                                : localized(texts::kChooseOrganisation);
        });
    const bool hasOrganization = state.selectedOrganization.has_value();
    // With no organization chosen, the store chooser gets no items, which leaves it disabled with
    // the "choose an organisation first" hint.
    storeField_->set(
        hasOrganization ? state.selectedOrganization->stores
                        : std::vector<StoreRolePositionModel> {},
        state.selectedStore,
        [this](const StoreRolePositionModel& store) {
            bloc_->add(ChooseOrganizationChooseEvent {std::nullopt, store});
        },
        [hasOrganization](const StoreRolePositionModel* store) {
            if (store) {
                // A store with no name shows an empty label.
                return QString::fromStdString(store->store.name.value_or(""));
            }
            return hasOrganization ? localized(texts::kChooseYourBranch)
                                   : localized(texts::kChooseOrganisationFirst);
        });
    const QString next = localized(texts::kNext);
    nextButton_->setLabel(next);
    nextButton_->setAccessibleName(next);
    nextButton_->tap()->setAccessibleName(next);
    // Stays disabled until the state holds a store.
    nextButton_->setButtonDisabled(!state.selectedStore.has_value());
    // The keys must reach the page.
    if (isVisible() && !hasFocus() && !isAncestorOf(QApplication::focusWidget())) {
        setFocus(Qt::OtherFocusReason);
    }
}

void ChooseOrganizationPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void ChooseOrganizationPage::submit()
{
    // The organization and its store in one write: a refusal keeps neither, tells why, and
    // leaves the page as it was for another press.
    PrefEntries entries;
    // The organization's entries come first and the store's are appended, so a single Pref::setAll
    // call writes them together.
    if (shown_.selectedOrganization) {
        entries = shown_.selectedOrganization->prefEntries();
    }
    if (shown_.selectedStore) {
        for (auto& entry : shown_.selectedStore->store.prefEntries()) {
            entries.push_back(std::move(entry));
        }
    }
    // With nothing to write, the write is skipped. A refused write returns false from storeOrTell,
    // and the early return keeps this page for another press.
    if (!entries.empty()
        && !storeOrTell(
            [&] { Pref::setAll(std::move(entries)); }, texts::organizationNotSaved, this)) {
        return;
    }
    spawn(AppNavigation::push(new ChooseCashBoxPage));
}

void ChooseOrganizationPage::back()
{
    // The sign-in starts afresh only once the old one's data are gone: a refused wipe leaves
    // this page, which answers Back again once the cashier has read why.
    if (!storeOrTell([] { NuskBoxes::clearAllBoxes(); }, texts::cacheNotCleared, this)) {
        return;
    }
    // The new sign-in page replaces this one in the navigation rather than going above it.
    AppNavigation::pushReplacement(new AuthPage);
}

} // namespace zorv
