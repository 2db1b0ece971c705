#include "features/authentication/presentation/pages/choose_cash_box_page.h"

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "app/theme/app_theme.h"
#include "features/authentication/presentation/widgets/auth_steps.h"
#include "features/authentication/presentation/widgets/entrance_fail_widget.h"
#include "features/common/presentation/widgets/auth_background_widget.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sign_in.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

namespace {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A piece may be going from inside its own tap.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

ChooseCashBoxField::ChooseCashBoxField(std::vector<CashBoxModel> cashBoxes,
    std::optional<CashBoxModel> chosen, std::function<void(const CashBoxModel&)> onChanged,
    QWidget* parent)
    : AppChooseField<CashBoxModel>(std::move(cashBoxes), std::move(chosen), std::move(onChanged),
        &ChooseCashBoxField::label, parent)
{
    setObjectName(QStringLiteral("ChooseCashBoxField"));
}

QString ChooseCashBoxField::label(const CashBoxModel* cashBox)
{
    return cashBox ? QString::fromStdString(cashBox->name) : localized(texts::kChooseCashBox);
}

ChooseCashBoxPage::ChooseCashBoxPage(QWidget* parent)
    : QWidget(parent)
    , bloc_(std::make_shared<ChooseCashBoxBloc>())
{
    setObjectName(QStringLiteral("ChooseCashBoxPage"));
    setFocusPolicy(Qt::StrongFocus);
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(16));
    frame_ = new AuthBackgroundWidget(body_, [] { AppNavigation::pop(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    bloc_->listen(this, [this](const ChooseCashBoxState& state) { render(state); });
    if (auto* language = LanguageProvider::instance()) {
        connect(language, &LanguageProvider::changed, this, [this] { render(bloc_->state()); });
    }
    render(bloc_->state());
    bloc_->add(ChooseCashBoxGetEvent {});
}

ChooseCashBoxPage::~ChooseCashBoxPage()
{
    bloc_->close();
}

void ChooseCashBoxPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void ChooseCashBoxPage::render(const ChooseCashBoxState& state)
{
    if (state.status != SubmissionStatus::inProgress && !frame_->hasBackAction()) {
        frame_->setOnBack([] { AppNavigation::pop(); });
    }
    auto* column = static_cast<QVBoxLayout*>(body_->layout());
    clearLayout(column);
    field_ = nullptr;
    nextButton_ = nullptr;
    refreshButton_ = nullptr;
    fail_ = nullptr;
    busy_ = nullptr;

    if (state.status == SubmissionStatus::inProgress) {
        busy_ = new RotatingCircle(50);
        busy_->setObjectName(QStringLiteral("cashBoxBusy"));
        column->addWidget(busy_, 0, Qt::AlignCenter);
        return;
    }
    if (state.status == SubmissionStatus::failure) {
        fail_ = new EntranceFailWidget(state.message, [this] { retry(); });
        column->addWidget(fail_);
        return;
    }
    if (state.cashBoxes.empty()) {
        auto* none = new QLabel(QStringLiteral("Bu filialda kassalar mavjud emas!"));
        none->setObjectName(QStringLiteral("noCashBoxesText"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setFont(AppTheme::current().bodyLarge.font());
        none->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
        column->addWidget(none);
        refreshButton_ = new AppButton(
            AppButtonParams {.onTap = [this] { bloc_->add(ChooseCashBoxGetEvent {}); },
                .label = QStringLiteral("Yangilash")});
        refreshButton_->setObjectName(QStringLiteral("cashBoxRefreshButton"));
        refreshButton_->setAccessibleName(QStringLiteral("Yangilash"));
        refreshButton_->tap()->setAccessibleName(QStringLiteral("Yangilash"));
        column->addWidget(refreshButton_);
        return;
    }
    field_ = new ChooseCashBoxField(state.cashBoxes, state.selectedCashBox,
        [this](const CashBoxModel& cashBox) { bloc_->add(ChooseCashBoxChooseEvent {cashBox}); });
    field_->setFocusProxy(this);
    column->addWidget(field_);
    const QString next = localized(texts::kNext);
    nextButton_ = new AppButton(AppButtonParams {.onTap =
                                                     [this] {
                                                         if (bloc_->state().selectedCashBox) {
                                                             logIn();
                                                         }
                                                     },
        .label = next,
        .disabled = !state.selectedCashBox.has_value()});
    nextButton_->setObjectName(QStringLiteral("cashBoxNextButton"));
    nextButton_->setAccessibleName(next);
    nextButton_->tap()->setAccessibleName(next);
    column->addWidget(nextButton_);
}

void ChooseCashBoxPage::logIn()
{
    // While the back office logs the cash box in there is no way back: its answer is always
    // acted on, so the till keeps the cash box the back office now counts as logged in.
    // The page's render gives it back once the log-in is over.
    frame_->setOnBack({});
    bloc_->add(ChooseCashBoxGetLoggedEvent {
        [] { AppNavigation::push(PageRegistry::create(AppPage::firstDownload)); }});
}

void ChooseCashBoxPage::retry()
{
    // The request that failed: the list while there is none, else the log-in of the same box.
    if (bloc_->state().cashBoxes.empty()) {
        bloc_->add(ChooseCashBoxGetEvent {});
    } else {
        logIn();
    }
}

} // namespace zorv
