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
#include "features/common/presentation/widgets/keypad/display_focus.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sign_in.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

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

    // Every piece of the page is made once and shown by state, so the chooser and the button
    // the cashier used stay the same objects (a screen reader keeps hold of them) through a
    // pick, a log-in and its failure.
    busy_ = new RotatingCircle(50);
    busy_->setObjectName(QStringLiteral("cashBoxBusy"));
    column->addWidget(busy_, 0, Qt::AlignCenter);
    fail_ = new EntranceFailWidget(QString(), [this] { retry(); });
    column->addWidget(fail_);
    none_ = new PlainTextLabel;
    none_->setObjectName(QStringLiteral("noCashBoxesText"));
    none_->setText(QStringLiteral("Bu filialda kassalar mavjud emas!"));
    none_->setAlignment(Qt::AlignCenter);
    none_->setWordWrap(true);
    none_->setFont(AppTheme::current().bodyLarge.font());
    none_->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::dark.name()));
    column->addWidget(none_);
    refreshButton_
        = new AppButton(AppButtonParams {.onTap = [this] { bloc_->add(ChooseCashBoxGetEvent {}); },
            .label = QStringLiteral("Yangilash")});
    refreshButton_->setObjectName(QStringLiteral("cashBoxRefreshButton"));
    refreshButton_->setAccessibleName(QStringLiteral("Yangilash"));
    refreshButton_->tap()->setAccessibleName(QStringLiteral("Yangilash"));
    column->addWidget(refreshButton_);
    field_ = new ChooseCashBoxField({}, std::nullopt, {});
    column->addWidget(field_);
    // The chooser, named by what it chooses, holds the page's focus while it shows.
    keepFocusOnDisplay(this, field_->frame());
    nextButton_ = new AppButton(AppButtonParams {.onTap = [this] {
        if (bloc_->state().selectedCashBox) {
            logIn();
        }
    }});
    nextButton_->setObjectName(QStringLiteral("cashBoxNextButton"));
    column->addWidget(nextButton_);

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
    const bool busy = state.status == SubmissionStatus::inProgress;
    const bool failed = state.status == SubmissionStatus::failure;
    const bool none = !busy && !failed && state.cashBoxes.empty();
    const bool form = !busy && !failed && !none;
    if (failed) {
        fail_->setMessage(state.message);
    }
    field_->set(
        state.cashBoxes, state.selectedCashBox,
        [this](const CashBoxModel& cashBox) { bloc_->add(ChooseCashBoxChooseEvent {cashBox}); },
        &ChooseCashBoxField::label);
    const QString next = localized(texts::kNext);
    nextButton_->setLabel(next);
    nextButton_->setAccessibleName(next);
    nextButton_->tap()->setAccessibleName(next);
    nextButton_->setButtonDisabled(!state.selectedCashBox.has_value());
    const std::pair<QWidget*, bool> pieces[] = {{busy_, busy}, {fail_, failed}, {none_, none},
        {refreshButton_, none}, {field_, form}, {nextButton_, form}};
    for (const auto& [piece, shown] : pieces) {
        if (!shown) {
            piece->hide();
        }
    }
    for (const auto& [piece, shown] : pieces) {
        if (shown) {
            piece->show();
        }
    }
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
