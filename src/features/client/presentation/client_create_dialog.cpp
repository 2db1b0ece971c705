/*
 * Builds the client creation dialog: phone, name, surname and patronymic fields, a gender
 * expansion tile, an on-screen keyboard and a save button, stacked with a page for the failure
 * message. Edits on the physical keyboard, focus changes, gender choices and on-screen keys all
 * become CreateClientBloc events. Every state the bloc emits goes through render. It writes
 * changed texts back into the fields, refreshes the gender title and rows and the save button, and
 * switches to the failure page on failure. A successful save pops the route with the created
 * client; the bloc is closed in the destructor.
 */
#include "features/client/presentation/client_create_dialog.h"

#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "features/common/presentation/widgets/app_custom_expansion_tile.h"
#include "features/common/presentation/widgets/app_dialog_top.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/buttons/cancel_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/mandatory_text_field.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/turning_icon.h"
#include "features/common/presentation/widgets/virtual_keyboard/app_virtual_keyboard.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/client.h"
#include "l10n/texts/common.h"

#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// False when no localizations exist, so titles then come out in Russian.
bool uzbek()
{
    const AppLocalizations* texts = AppLocalizations::of();
    return texts && texts->isUzbek();
}

// Tells the form which field took the focus, for the on-screen keyboard.
class FocusReporter : public QObject {
public:
    // watchFocus parents the filter to the watched field, so it is deleted together with that
    // field.
    FocusReporter(QObject* parent, std::function<void()> onFocus)
        : QObject(parent)
        , onFocus_(std::move(onFocus))
    { }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            onFocus_();
        // Returning false lets the focus event still reach the field; the filter only observes.
        return false;
    }

private:
    std::function<void()> onFocus_;
};

} // namespace

ClientCreateDialog::ClientCreateDialog(QWidget* parent)
    : AppDialogBgWidget({},
        {.padding = QMargins(hPx(24), vPx(20), hPx(24), vPx(24)),
            .width = getH(640),
            .autofocus = false,
            .crossAlignment = CrossAlignment::stretch},
        parent)
{
    setObjectName(QStringLiteral("ClientCreateDialog"));
    top_ = new AppDialogTop(localized(texts::kAddClient));
    column()->addWidget(top_);
    column()->addSpacing(vPx(16));

    // The form is added first and the failure text second; render switches to the failure text
    // only on failure.
    stack_ = new QStackedWidget;
    column()->addWidget(stack_);
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(vPx(12));

    // Every field sends its text with each edit made on the physical keyboard; the form keeps
    // the texts, and the on-screen keyboard's keys change them there.
    auto sendText = [this](CreateClientFocus field) {
        // Each callback captures its own field's focus value, so the bloc knows which text to
        // replace.
        return [this, field](const QString& text) {
            bloc_->add(CreateClientTextEditedEvent {field, text});
        };
    };
    phone_ = new AppPhoneTextField({.onChanged = sendText(CreateClientFocus::phone)});
    auto* phoneField = new MandatoryTextField(
        {.label = localized(texts::kPhoneNumberField), .required = true, .customField = phone_});
    fields->addWidget(phoneField);
    name_ = new MandatoryTextField({.label = localized(texts::kFirstName),
        .required = true,
        .onChanged = sendText(CreateClientFocus::name),
        .autofocus = false});
    fields->addWidget(name_);
    surname_ = new MandatoryTextField({.label = localized(texts::kSurname),
        .onChanged = sendText(CreateClientFocus::lastName),
        .autofocus = false});
    fields->addWidget(surname_);
    patronymic_ = new MandatoryTextField({.label = localized(texts::kPatronymic),
        .onChanged = sendText(CreateClientFocus::patronymic),
        .autofocus = false});
    fields->addWidget(patronymic_);

    QList<QWidget*> options;
    for (GenderEnum gender : kChoosableGenders) {
        // bloc_ is only created further down, so the selected rule checks it before reading the
        // state.
        auto* row = new AppRadioTile<GenderEnum>({
            .value = gender,
            .labelRule = [](const GenderEnum& g) { return genderTitle(uzbek(), g); },
            .selectedRule
            = [this](const GenderEnum& g) { return bloc_ && bloc_->state().gender == g; },
        });
        genderRows_ << row;
        options << row;
    }
    // Starts with the choose-gender prompt; render later replaces it with the chosen gender's
    // title.
    genderTile_ = new AppCustomExpansionTile(
        {.title = genderTitle(uzbek(), GenderEnum::notSelected),
            .trailingBuilder =
                [](ExpansionTurns* turns) {
                    auto* arrow = new TurningIcon(
                        QStringLiteral(":/assets/icons/arrow_more.svg"), QSize(20, 20));
                    QObject::connect(
                        turns, &ExpansionTurns::valueChanged, arrow, &TurningIcon::setTurns);
                    arrow->setTurns(turns->value());
                    return arrow;
                },
            .onSelected =
                [this](int index) {
                    // index is the row's position among options, which follow kChoosableGenders,
                    // so at() maps it back; an index past its two entries throws
                    // std::out_of_range.
                    bloc_->add(CreateClientChooseEvent {
                        .gender = kChoosableGenders.at(static_cast<std::size_t>(index))});
                },
            .children = options,
            .storageKey = QStringLiteral("ClientCreateDialog gender")},
        this);
    genderTile_->setObjectName(QStringLiteral("gender"));
    auto* genderField = new MandatoryTextField(
        {.label = localized(texts::kGender), .required = true, .customField = genderTile_});
    fields->addWidget(genderField);

    // A key types where the focused field's caret or selection is, as a hardware key does.
    keyboard_ = new AppVirtualKeyboard(
        [this](const QString& text) {
            // The caret or selection is read from the widget the state calls focused, at the
            // moment of the key; the bloc applies it to its own copy of the text.
            bloc_->add(CreateClientTypeFromVirtualKeyboardEvent {
                text, FieldSpot::of(*fieldOf(bloc_->state().currentFocus))});
        },
        [this](VirtualKeyboardNotCharKeyEnum key) {
            bloc_->add(CreateClientVirtualKeyboardSpecialKeysEvent {
                key, FieldSpot::of(*fieldOf(bloc_->state().currentFocus))});
        });
    fields->addWidget(keyboard_);

    // Disabled at first; render enables it once saveButtonEnabled holds.
    save_ = new AppButton({.label = localized(texts::kSave), .disabled = true});
    save_->setObjectName(QStringLiteral("save client"));
    // The form stays while the language changes: what the cashier typed stays with it.
    followLanguage(this, [this, phoneField, genderField] {
        const QString title = localized(texts::kAddClient);
        setAccessibleName(title);
        top_->setTitle(title);
        phoneField->setLabel(localized(texts::kPhoneNumberField));
        name_->setLabel(localized(texts::kFirstName));
        surname_->setLabel(localized(texts::kSurname));
        patronymic_->setLabel(localized(texts::kPatronymic));
        genderField->setLabel(localized(texts::kGender));
        save_->setLabel(localized(texts::kSave));
        // bloc_ is created only after this callback is registered, hence the check.
        if (bloc_) {
            render(bloc_->state()); // the chosen gender's words
        }
    });
    fields->addWidget(save_);
    stack_->addWidget(form);

    failure_ = new AppBlackText(QString(), {.alignment = Qt::AlignCenter, .weight = 600});
    failure_->setObjectName(QStringLiteral("client creation error"));
    stack_->addWidget(failure_);

    // Created after every widget, so the first render finds them all.
    bloc_ = std::make_shared<CreateClientBloc>();
    // self turns null if the dialog is destroyed before the create request answers, and the
    // callback then pops nothing.
    QPointer<ClientCreateDialog> self(this);
    // During inProgress render puts the button into its loading look.
    save_->setOnTap([this, self] {
        bloc_->add(CreateClientCreateEvent {[self](const ClientModel& client) {
            if (self)
                AppNavigation::popRoute(self, RouteResult(client));
        }});
    });
    // Each field reports focus to the bloc, so on-screen keys go to the field last focused.
    watchFocus(phone_, CreateClientFocus::phone);
    watchFocus(name_->field(), CreateClientFocus::name);
    watchFocus(surname_->field(), CreateClientFocus::lastName);
    watchFocus(patronymic_->field(), CreateClientFocus::patronymic);
    // Later states repaint the dialog; the call after it paints the initial state.
    bloc_->listen(this, [this](const CreateClientState& state) { render(state); });
    render(bloc_->state());
}

ClientCreateDialog::~ClientCreateDialog()
{
    // Handlers still waiting on a reply see isClosed afterwards and emit nothing.
    bloc_->close();
}

QLineEdit* ClientCreateDialog::nameField() const
{
    return name_->field();
}
QLineEdit* ClientCreateDialog::surnameField() const
{
    return surname_->field();
}
QLineEdit* ClientCreateDialog::patronymicField() const
{
    return patronymic_->field();
}
bool ClientCreateDialog::showsFailure() const
{
    return stack_->currentWidget() == failure_;
}

// Follows the same mapping as CreateClientState::textOf, with phone as the fallback.
QLineEdit* ClientCreateDialog::fieldOf(CreateClientFocus focus) const
{
    switch (focus) {
    case CreateClientFocus::name:
        return nameField();
    case CreateClientFocus::lastName:
        return surnameField();
    case CreateClientFocus::patronymic:
        return patronymicField();
    case CreateClientFocus::phone:
        break;
    }
    return phone_;
}

void ClientCreateDialog::showText(QLineEdit* field, const QString& text, int caret)
{
    // The text is set only when it differs, so an edit the field sent itself does not move its
    // caret.
    if (field->text() != text) {
        field->setText(text);
        // After a replaced text the caret goes to the end unless a keyboard caret follows.
        field->setCursorPosition(static_cast<int>(text.size()));
    }
    // caret is the keyboard's caret for the focused field and -1 otherwise; typing at index 4 of
    // the name leaves it at 5.
    if (caret >= 0) {
        field->setCursorPosition(caret); // also ends a selection the key replaced
    }
}

void ClientCreateDialog::watchFocus(QLineEdit* field, CreateClientFocus focus)
{
    // The reporter is parented to the field it watches.
    field->installEventFilter(new FocusReporter(
        field, [this, focus] { bloc_->add(CreateClientChooseEvent {.currentFocus = focus}); }));
}

void ClientCreateDialog::render(const CreateClientState& state)
{
    // The fields hold what they sent already; only the on-screen keyboard's texts are new.
    for (const CreateClientFocus focus : {CreateClientFocus::phone, CreateClientFocus::name,
             CreateClientFocus::lastName, CreateClientFocus::patronymic}) {
        // Only the focused field gets the keyboard caret; the others keep their own.
        showText(fieldOf(focus), state.textOf(focus),
            focus == state.currentFocus ? state.keyboardCaret : -1);
    }
    genderTile_->setTitle(state.getGenderTitle(uzbek()));
    // The rows redraw their selection through selectedRule, which reads the bloc's gender.
    for (AppRadioTileBase* row : genderRows_)
        static_cast<AppRadioTile<GenderEnum>*>(row)->refresh();
    save_->setLoading(state.status == SubmissionStatus::inProgress);
    save_->setButtonDisabled(!state.saveButtonEnabled());
    // Only failure switches the page; no state shown here brings the form or the header back.
    if (state.status == SubmissionStatus::failure) {
        // Only the message stays in the frame; the barrier closes the dialog.
        failure_->setText(QString::fromStdString(state.message));
        stack_->setCurrentWidget(failure_);
        top_->hide();
    }
}

} // namespace zorv
