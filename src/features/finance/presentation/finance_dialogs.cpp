#include "features/finance/presentation/finance_dialogs.h"

#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/choose_box.h"
#include "features/common/presentation/widgets/focus_after_showing.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/mandatory_text_field.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/finance/presentation/widgets/date_picker_cash.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/finance.h"
#include "utils/format/size_config.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

enum class CategoryEnum { transfer };

AppDialogBgParams frame()
{
    AppDialogBgParams p;
    p.width = SizeConfig::instance().h() * 70;
    p.padding = QMargins(24, 24, 24, 24);
    p.crossAlignment = CrossAlignment::stretch;
    return p;
}

// The category chooser: one choice, "transfer", which the chooser shows once chosen.
class CategoryChooser : public QWidget {
public:
    explicit CategoryChooser(bool mandatory)
        : mandatory_(mandatory)
    {
        setObjectName(QStringLiteral("financeCategory"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        shown_ = QStringLiteral("tanlang");
        // Made once: the chooser a cashier has used stays the same object for a screen reader
        // and shows the choice made.
        box_ = new ChooseBox<CategoryEnum>({.label = QStringLiteral("Kategoriya"),
            .shownText = shown_,
            .choices = {{QStringLiteral("transfer"), CategoryEnum::transfer}},
            .onChanged =
                [this](const CategoryEnum&) {
                    shown_ = QStringLiteral("transfer");
                    box_->field()->setShownText(shown_);
                },
            .mandatory = mandatory_});
        layout->addWidget(box_);
    }
    const QString& shown() const { return shown_; }

private:
    bool mandatory_;
    QString shown_;
    ChooseBox<CategoryEnum>* box_ = nullptr;
};

// Tells the controller which input took the keyboard focus last.
class FocusMark : public QObject {
public:
    FocusMark(QWidget* input, std::weak_ptr<CreateOperationBloc> bloc, CreateOperationFocus focus)
        : QObject(input)
        , bloc_(std::move(bloc))
        , focus_(focus)
    {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto bloc = bloc_.lock()) {
                bloc->add(CreateOperationChooseEvent {std::nullopt, focus_});
            }
        }
        return false;
    }

private:
    std::weak_ptr<CreateOperationBloc> bloc_;
    CreateOperationFocus focus_;
};

// Sends the operation unless its amount is not one: then the cashier is told so over the
// dialog, which keeps its entries, and nothing is sent.
void saveOperation(const std::weak_ptr<CreateOperationBloc>& weak, QWidget* dialog)
{
    auto bloc = weak.lock();
    if (!bloc || bloc->state().status == SubmissionStatus::inProgress) {
        return; // one request at a time: presses while one runs are ignored
    }
    if (!CreateOperationUseCase::amountOf(bloc->state().amount)) {
        spawn(
            appShowDialog(new AppInfoDialog(CreateOperationUseCase::refusedAmountText()), dialog));
        return;
    }
    bloc->add(CreateOperationCreateEvent {});
}

DatePickerCash* newDateField(const std::shared_ptr<CreateOperationBloc>& bloc)
{
    return new DatePickerCash({.onDate = [b = std::weak_ptr(bloc)](const QDateTime& date) {
        if (auto bloc = b.lock()) {
            bloc->add(CreateOperationDateEvent {date});
        }
    }});
}

// The comment input of both dialogs: the amount field on the comment, with the comment's focus
// mark. It does not take the focus on opening: the amount input above it does.
AppSummaTextField* newNoteField(const std::shared_ptr<CreateOperationBloc>& bloc)
{
    auto* note
        = new AppSummaTextField({.onChanged =
                                     [b = std::weak_ptr(bloc)](const QString& t) {
                                         if (auto bloc = b.lock()) {
                                             bloc->add(CreateOperationTextEvent {std::nullopt, t});
                                         }
                                     },
            .autofocus = false});
    new FocusMark(note, bloc, CreateOperationFocus::note);
    return note;
}

QWidget* senderChooser(const std::shared_ptr<CreateOperationBloc>& bloc)
{
    std::vector<std::pair<QString, StoreAccount>> choices;
    for (const StoreAccount& sender : bloc->state().senders) {
        choices.emplace_back(QString::fromStdString(sender.name), sender);
    }
    return new ChooseBox<StoreAccount>({.label = QStringLiteral("Jo`natuvchi"),
        .shownText = QStringLiteral("tanlang"),
        .choices = std::move(choices),
        .onChanged = [b = std::weak_ptr(bloc)](const StoreAccount& s) {
            if (auto bloc = b.lock()) {
                bloc->add(CreateOperationChooseEvent {s, std::nullopt});
            }
        }});
}

} // namespace

IncomeActionDialog::IncomeActionDialog(QWidget* parent)
    : AppDialogBgWidget({}, frame(), parent)
    , bloc_(std::make_shared<CreateOperationBloc>())
{
    setObjectName(QStringLiteral("IncomeActionDialog"));
    auto* top = new AppDialogTop(QString());
    column()->addWidget(top);
    column()->addSpacing(16);
    column()->addWidget(new CategoryChooser(false));
    column()->addSpacing(12);
    auto* amountLabel = new MandatoryText(QString(), true);
    column()->addWidget(amountLabel, 0, Qt::AlignLeft);
    // Grouped as typed; a text that is no whole amount ("12.50", "-5") stays as it is, to be
    // refused on saving as the outgoing dialog refuses it.
    amount_
        = new AppSummaTextField({.onChanged =
                                     [b = std::weak_ptr(bloc_)](const QString& t) {
                                         if (auto bloc = b.lock()) {
                                             bloc->add(CreateOperationTextEvent {t, std::nullopt});
                                         }
                                     },
            .keepsWhatIsNoAmount = true});
    amount_->setObjectName(QStringLiteral("incomeAmount"));
    new FocusMark(amount_, bloc_, CreateOperationFocus::amount);
    column()->addWidget(amount_);
    column()->addSpacing(12);
    auto* senders = new QHBoxLayout;
    senders->setSpacing(16);
    senders->addWidget(senderChooser(bloc_));
    senders->addWidget(senderChooser(bloc_));
    column()->addLayout(senders);
    column()->addSpacing(12);
    date_ = newDateField(bloc_);
    column()->addWidget(date_);
    column()->addSpacing(12);
    // The comment is the amount field too, as the outgoing dialog's second input is; the amount
    // above it takes the focus on opening.
    auto* noteLabel = new MandatoryText(QString(), true);
    column()->addWidget(noteLabel, 0, Qt::AlignLeft);
    note_ = newNoteField(bloc_);
    note_->setObjectName(QStringLiteral("incomeNote"));
    column()->addWidget(note_);
    column()->addSpacing(16);
    save_ = new AppButton({.onTap = [b = std::weak_ptr(bloc_), this] { saveOperation(b, this); },
        .label = localized(texts::kSave)});
    save_->setObjectName(QStringLiteral("incomeSave"));
    column()->addWidget(save_);
    followLanguage(this, [this, top, amountLabel, noteLabel] {
        top->setTitle(localized(texts::kIncome));
        amountLabel->setText(localized(texts::kQuantity));
        noteLabel->setText(localized(texts::kComment));
        save_->setLabel(localized(texts::kSave));
    });
    bloc_->listen(this, [this](const CreateOperationState& s) { render(s); });
    focusAfterShowing(amount_);
}

IncomeActionDialog::~IncomeActionDialog()
{
    bloc_->close();
}

void IncomeActionDialog::render(const CreateOperationState& s)
{
    save_->setLoading(s.status == SubmissionStatus::inProgress);
    if (s.status == SubmissionStatus::failure && shown_ != SubmissionStatus::failure) {
        // A refused operation must not look done: say why, over the kept entries.
        spawn(appShowDialog(new AppInfoDialog(QString::fromStdString(s.message)), this));
    }
    shown_ = s.status;
}

OutputProductsFinanceDialog::OutputProductsFinanceDialog(const QString& title, QWidget* parent)
    : AppDialogBgWidget({}, frame(), parent)
    , bloc_(std::make_shared<CreateOperationBloc>())
{
    setObjectName(QStringLiteral("OutputProductsFinanceDialog"));
    failure_ = new PlainTextLabel;
    failure_->setObjectName(QStringLiteral("outgoingFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    failure_->hide();
    column()->addWidget(failure_);

    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new AppDialogTop(title));
    form->addSpacing(16);
    form->addWidget(new CategoryChooser(true));
    form->addSpacing(12);
    auto* amount = new MandatoryTextField({.label = localized(texts::kQuantityShort),
        .required = true,
        .onChanged = [b = std::weak_ptr(bloc_)](const QString& t) {
            if (auto bloc = b.lock()) {
                bloc->add(CreateOperationTextEvent {t, std::nullopt});
            }
        }});
    amount_ = amount->field();
    amount_->setObjectName(QStringLiteral("outgoingAmount"));
    // As long as the amount fields let an amount be: longer would not be one.
    amount_->setMaxLength(CreateOperationUseCase::kMaxAmountDigits);
    form->addWidget(amount);
    form->addSpacing(12);
    date_ = newDateField(bloc_);
    form->addWidget(date_);
    form->addSpacing(12);
    // The second input edits the comment, which no other input of this dialog does.
    auto* noteLabel = new MandatoryText(QString(), true);
    form->addWidget(noteLabel, 0, Qt::AlignLeft);
    // "Miqdor" takes the focus on opening; this field must not take it after it.
    note_ = newNoteField(bloc_);
    note_->setObjectName(QStringLiteral("outgoingNote"));
    form->addWidget(note_);
    form->addSpacing(16);
    save_ = new AppButton({.onTap = [b = std::weak_ptr(bloc_), this] { saveOperation(b, this); },
        .label = localized(texts::kSave)});
    save_->setObjectName(QStringLiteral("outgoingSave"));
    form->addWidget(save_);
    followLanguage(this, [this, amount, noteLabel] {
        amount->setLabel(localized(texts::kQuantityShort));
        noteLabel->setText(localized(texts::kQuantity));
        save_->setLabel(localized(texts::kSave));
    });
    column()->addWidget(form_);
    bloc_->listen(this, [this](const CreateOperationState& s) { render(s); });
    // After the frame has taken the focus on showing, "Miqdor" takes it.
    focusAfterShowing(amount_);
}

OutputProductsFinanceDialog::~OutputProductsFinanceDialog()
{
    bloc_->close();
}

void OutputProductsFinanceDialog::render(const CreateOperationState& s)
{
    const bool failed = s.status == SubmissionStatus::failure;
    failure_->setText(QString::fromStdString(s.message));
    failure_->setVisible(failed);
    form_->setVisible(!failed);
}

} // namespace zorv
