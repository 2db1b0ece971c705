/*
 * Builds the printers settings section and the add-printer dialog. PrintersContent shows the
 * printers saved in the store as radio tiles, with a paper width choice, and rebuilds whenever the
 * store or the language changes. PrinterSelectDialog asks the print service for the system
 * printers on each change of its provider and shows them in reused rows. It passes taps and width
 * choices to the provider, and its add button stores the provider's record and closes the dialog.
 * Each coroutine keeps a shared alive flag and checks it after every wait, because the widget may
 * be gone by then.
 */
#include "features/printing/presentation/printers_content.h"

#include "app/accessibility/accessible_rules.h"
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_radio.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/printing/data/models/printer_model.h"
#include "features/printing/presentation/printer_select_dialog_provider.h"
#include "l10n/print_error_text.h"
#include "l10n/storage_error_text.h"
#include "l10n/texts/common.h"
#include "l10n/texts/printing.h"
#include "storage/nusk/nusk_boxes.h"
#include "store/box/box_listenable.h"
#include "utils/format/size_config.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

// Warnings about failed printer listings go to this category; it logs info and above by default.
Q_LOGGING_CATEGORY(lcPrinters, "zorv.printing", QtInfoMsg)

QLabel* printerText(
    const QString& value, int size, bool bold, const QColor& colour = AppColors::panelText)
{
    // The size is in pixels, and the colour goes through the palette's window text role rather
    // than a style sheet.
    auto* l = new PlainTextLabel(value);
    QFont f = l->font();
    f.setPixelSize(size);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

QScrollArea* scrolling(QWidget* body)
{
    // The area scrolls only vertically. The body resizes with the viewport, and both stay
    // transparent so the panel shows through.
    auto* area = new QScrollArea;
    area->setWidget(body);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    return area;
}

} // namespace

int& selectedPaperSize()
{
    // One width for the whole process, shared by every PrintersContent and starting at 80.
    // Building the radios reads it and each tap writes it.
    static int size = 80;
    return size;
}

// selected_ starts as the opposite of selected, so the closing setSelected call passes its
// no-change check and applies the styles. For example, with selected true, selected_ is false and
// setSelected(true) paints the filled box.
PaperSizeRadio::PaperSizeRadio(
    int size, bool selected, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , selected_(!selected)
{
    setObjectName(QStringLiteral("paperSize%1").arg(size));
    box_ = new QFrame;
    box_->setObjectName(QStringLiteral("paperSizeBox"));
    box_->setFixedSize(120, 48);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    radio_ = new AppRadio(selected, 20);
    row->addWidget(radio_, 0, Qt::AlignVCenter);
    number_ = printerText(QString::number(size), 18, true, AppColors::grey);
    row->addWidget(number_, 1, Qt::AlignVCenter);
    // The tap reports this radio's own width, captured at construction.
    tap_ = new AppTap(box_, {.onTap = [size, onTap = std::move(onTap)] { onTap(size); }});
    tap_->setAccessibleName(QString::number(size));
    // A screen reader sees the tap as a radio button; its checked state is read from selected_
    // when asked.
    setAccessibleRules(
        tap_, {.role = QAccessible::RadioButton, .checked = [this] { return selected_; }});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap_);
    setSelected(selected);
}

void PaperSizeRadio::setSelected(bool selected)
{
    // An unchanged state returns early, so a repeated call causes no restyle and no accessibility
    // event.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    box_->setStyleSheet(
        QStringLiteral("#paperSizeBox { border: 1px solid %1; border-radius: 8px;"
                       " background: %2; }")
            .arg(AppColors::css(AppColors::panelBorder),
                AppColors::css(selected ? AppColors::mutedFill : AppColors::white)));
    radio_->setSelected(selected);
    number_->setStyleSheet(QStringLiteral("color: %1;")
                               .arg(AppColors::css(selected ? AppColors::black : AppColors::grey)));
    // Tells assistive technology that the tap's checked state changed, so it reads the new value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(tap_, changed);
    QAccessible::updateAccessibility(&event);
}

void showPrinterSelectDialog(QWidget* context)
{
    // The dialog's task is spawned, not awaited.
    spawn(appShowDialog(new PrinterSelectDialog, context));
}

PrintersContent::PrintersContent(HeaderFactory header, QWidget* parent)
    : QWidget(parent)
    , header_(std::move(header))
{
    setObjectName(QStringLiteral("PrintersContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    listenable_ = NuskBoxes::getPrinters().listenable();
    // The store may call after this widget is gone, hence the guard. A change schedules a rebuild
    // rather than building inside the store's callback.
    listener_ = listenable_->addListener([self = QPointer(this)] {
        if (self) {
            self->buildLater_.schedule();
        }
    });
    if (auto* language = LanguageProvider::instance()) {
        // The section is drawn again in the new language.
        connect(language, &LanguageProvider::changed, this, [this] { buildLater_.schedule(); });
    }
    build();
}

PrintersContent::~PrintersContent()
{
    listenable_->removeListener(listener_);
}

void PrintersContent::build()
{
    // Deleting the old body also deletes its tiles, radios and labels, so the pointers kept to
    // them are dropped too.
    delete body_;
    rows_.clear();
    papers_.clear();
    empty_ = nullptr;
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    std::vector<PrinterModel> printers = NuskBoxes::getPrinters().values().toList();
    // The first saved printer becomes current only once. Later builds keep the chosen name, and if
    // no saved printer has that name any more, no tile is lit.
    if (!printers.empty() && !hasCurrent_) {
        hasCurrent_ = true;
        currentName_ = printers.front().name;
    }

    // Once this widget is gone, the guarded pointer passes null as the dialog's context.
    add_ = new AppAddNewButton([self = QPointer(this)] { showPrinterSelectDialog(self); });
    add_->setObjectName(QStringLiteral("printersAddButton"));
    add_->setAccessibleName(localized(texts::kAddPrinter));
    column->addWidget(header_(add_));
    column->addWidget(new AppDivider);

    // With nothing saved, the section ends at the notice: there is no list and no paper width
    // choice.
    if (printers.empty()) {
        empty_ = printerText(localized(texts::kNoDataFound), 18, false);
        empty_->setObjectName(QStringLiteral("printersEmpty"));
        empty_->setAlignment(Qt::AlignCenter);
        column->addWidget(empty_, 1);
        layout()->addWidget(body_);
        return;
    }

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(16, 8, 16, 8);
    listColumn->setSpacing(8);
    QPointer<PrintersContent> self(this);
    for (const PrinterModel& printer : printers) {
        const std::optional<std::string> name = printer.name;
        // Tiles are keyed by printer name, so any tile whose name equals currentName_ is lit.
        auto* tile = new AppRadioTile<std::optional<std::string>>({
            .value = name,
            .labelRule =
                [](const std::optional<std::string>& n) {
                    return QString::fromStdString(n.value_or(std::string()));
                },
            .selectedRule =
                [self](const std::optional<std::string>& n) {
                    return self && self->hasCurrent_ && n == self->currentName_;
                },
            .onChanged =
                [self](const std::optional<std::string>& n) {
                    if (!self) {
                        return;
                    }
                    // Only the name is kept; every tile is then refreshed against the new name.
                    self->currentName_ = n;
                    for (auto* row : self->rows_) {
                        static_cast<AppRadioTile<std::optional<std::string>>*>(row)->refresh();
                    }
                },
        });
        tile->setObjectName(QStringLiteral("savedPrinterRow"));
        rows_.push_back(tile);
        listColumn->addWidget(tile);
    }
    listColumn->addStretch(1);
    column->addWidget(scrolling(list), 1);

    auto* paper = new QWidget;
    auto* paperColumn = new QVBoxLayout(paper);
    paperColumn->setContentsMargins(16, 8, 16, 16);
    paperColumn->addWidget(
        printerText(localized(texts::kPaperSize) + QStringLiteral(":"), 18, true));
    auto* radios = new QHBoxLayout;
    radios->setSpacing(16);
    // This section offers 80 and 56, and a tap writes only selectedPaperSize.
    for (int size : {80, 56}) {
        auto* radio = new PaperSizeRadio(size, selectedPaperSize() == size, [self](int chosen) {
            // The width is written even when the section is gone, because it outlives the section.
            selectedPaperSize() = chosen;
            if (self) {
                // In place: the radio pressed stays the same object for a screen reader.
                for (PaperSizeRadio* r : self->papers_) {
                    r->setSelected(r->size() == chosen);
                }
            }
        });
        papers_.push_back(radio);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    paperColumn->addLayout(radios);
    column->addWidget(paper);
    layout()->addWidget(body_);
}

namespace {

AppDialogBgParams selectDialogParams()
{
    AppDialogBgParams p;
    // The dialog is sized from SizeConfig's units: 40 across and 80 down.
    p.width = SizeConfig::instance().h() * 40;
    p.height = SizeConfig::instance().v() * 80;
    p.padding = QMargins(24, 24, 24, 24);
    p.crossAlignment = CrossAlignment::stretch;
    return p;
}

} // namespace

PrinterSelectDialog::PrinterSelectDialog(QWidget* parent)
    : AppDialogBgWidget({}, selectDialogParams(), parent)
    , provider_(new PrinterSelectDialogProvider(this))
{
    setObjectName(QStringLiteral("PrinterSelectDialog"));
    auto* title = printerText(QString(), 22, true);
    title->setAlignment(Qt::AlignCenter);
    column()->addWidget(title);
    column()->addWidget(new VSizedBox(16));

    listBody_ = new QWidget;
    listColumn_ = new QVBoxLayout(listBody_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(6);
    // In the list's place while the print service gives no list: why not.
    listFailure_ = printerText(QString(), 16, false, AppColors::dangerText);
    listFailure_->setObjectName(QStringLiteral("systemPrintersFailure"));
    listFailure_->setWordWrap(true);
    listFailure_->hide();
    listColumn_->addWidget(listFailure_);
    listColumn_->addStretch(1);
    column()->addWidget(scrolling(listBody_), 1);

    sizes_ = new QWidget;
    sizesColumn_ = new QVBoxLayout(sizes_);
    sizesColumn_->setContentsMargins(0, 12, 0, 12);
    column()->addWidget(sizes_);
    // The width's radios are made once: the one a cashier presses stays the same object.
    paperLabel_ = printerText(QString(), 18, true);
    sizesColumn_->addWidget(paperLabel_);
    auto* radios = new QHBoxLayout;
    radios->setSpacing(16);
    QPointer<PrinterSelectDialog> self(this);
    // This dialog offers 80 and 58, the two widths that rebuild and add accept. The provider
    // starts at 0, so neither radio is lit at first.
    for (int size : {80, 58}) {
        auto* radio = new PaperSizeRadio(size, provider_->paperSize() == size, [self](int chosen) {
            if (self) {
                // The width goes through the provider, which may first wait for the printer list.
                spawn(self->choosePaperSize(chosen));
            }
        });
        papers_.push_back(radio);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    sizesColumn_->addLayout(radios);

    // The button stays disabled until rebuild sees an accepted width.
    add_ = new AppButton({.onTap = [this] { spawn(add()); },
        .label = localized(texts::kAddPrinterButton).toUpper(),
        .disabled = true});
    add_->setObjectName(QStringLiteral("addPrinterButton"));
    column()->addWidget(add_);
    // Runs on each language change; showListFailure rewrites any shown failure in the new
    // language.
    followLanguage(this, [this, title] {
        title->setText(localized(texts::kPrinters));
        add_->setLabel(localized(texts::kAddPrinterButton).toUpper());
        if (paperLabel_) {
            paperLabel_->setText(localized(texts::kPaperSize));
        }
        showListFailure();
    });

    connect(provider_, &PrinterSelectDialogProvider::changed, this, [this] {
        // A tap notifies from inside its own row: rebuild after it has returned.
        rebuildLater_.schedule();
    });
    rebuild();
}

PrinterSelectDialog::~PrinterSelectDialog()
{
    *alive_ = false;
}

void PrinterSelectDialog::rebuild()
{
    // The list asks the print service again on every change and shows no printer until the
    // answer arrives; its rows wait hidden, to show the answer in the same objects.
    for (const PrinterRow& row : rowPool_) {
        // Rows are hidden, not deleted, so showPrinters can reuse them when the answer comes.
        row.tap->hide();
    }
    printerRows_.clear();
    // Each query gets a new number, and queryPrinters drops any answer older than one already
    // shown.
    spawn(queryPrinters(++generation_));
    for (PaperSizeRadio* radio : papers_) {
        radio->setSelected(provider_->paperSize() == radio->size());
    }
    const auto width = provider_->paperSize();
    // The add button tracks only the width; add checks again for a built record.
    add_->setButtonDisabled(width != 80 && width != 58);
}

void PrinterSelectDialog::showPrinters(const std::vector<SystemPrinter>& printers)
{
    // The copy is kept for the rows' taps, which look up their printer by index when tapped.
    shown_ = printers;
    while (rowPool_.size() > shown_.size()) {
        PrinterRow row = rowPool_.back();
        rowPool_.pop_back();
        row.tap->hide();
        // Surplus rows are deleted later from the event loop, not at once.
        row.tap->deleteLater();
    }
    QPointer<PrinterSelectDialog> self(this);
    while (rowPool_.size() < shown_.size()) {
        const std::size_t i = rowPool_.size();
        PrinterRow row;
        row.face = new QFrame;
        row.face->setObjectName(QStringLiteral("systemPrinterFace"));
        row.face->setMinimumHeight(48);
        auto* line = new QHBoxLayout(row.face);
        line->setContentsMargins(16, 0, 16, 0);
        row.name = printerText(QString(), 18, false);
        line->addWidget(row.name);
        // The index is checked against shown_ because the list may have shrunk since the row was
        // made.
        row.tap = new AppTap(row.face, {.onTap = [self, i] {
            if (self && i < self->shown_.size()) {
                self->provider_->selectPrinter(static_cast<int>(i), self->shown_[i]);
            }
        }});
        row.tap->setObjectName(QStringLiteral("systemPrinterRow"));
        setAccessibleRules(row.tap, {.role = QAccessible::ListItem, .selected = [tap = row.tap] {
                                         return tap->property("lit").toBool();
                                     }});
        // Each row is inserted at its own position, ahead of the failure label and the stretch.
        listColumn_->insertWidget(static_cast<int>(i), row.tap);
        rowPool_.push_back(row);
    }
    printerRows_.clear();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const PrinterRow& row = rowPool_[i];
        // A row is lit by position alone, using the provider's index rather than the printer's
        // name. With selectedIndex 2, the third row is lit even if the list has been reordered.
        const bool lit = static_cast<int>(i) == provider_->selectedIndex();
        const QString name = QString::fromStdString(shown_[i].name);
        row.face->setStyleSheet(
            QStringLiteral("#systemPrinterFace { border-radius: 8px; background: %1; }")
                .arg(AppColors::css(lit ? AppColors::primary : AppColors::choiceRow)));
        row.name->setText(name);
        row.name->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(AppColors::css(lit ? AppColors::white : AppColors::panelText)));
        row.tap->setAccessibleName(name);
        // The accessibility rule reads this property as the row's selected state.
        row.tap->setProperty("lit", lit);
        row.tap->show();
        printerRows_.push_back(row.tap);
    }
}

QCoro::Task<> PrinterSelectDialog::queryPrinters(std::uint64_t generation)
{
    const auto alive = alive_;
    std::vector<SystemPrinter> printers;
    std::optional<PrintServiceError> refusal;
    try {
        // Only PrintServiceError is caught; any other error passes out of this task.
        printers = co_await PrintService::current().listPrinters();
    } catch (const PrintServiceError& e) {
        // No list: the dialog shows no printer but why, and the add button cannot be enabled.
        refusal = e;
    }
    // Handles answers that arrive out of order. With queries 1 and 2 in flight, if 2 answers
    // first, shownGeneration_ becomes 2 and the later answer to 1 is dropped.
    if (!*alive || generation < shownGeneration_) {
        co_return; // the dialog closed, or a newer answer is already shown
    }
    shownGeneration_ = generation;
    ++answered_;
    if (refusal) {
        qCWarning(lcPrinters, "The printers were not listed: %s", refusal->what());
    }
    // A successful answer clears any earlier refusal, including one set by choosePaperSize.
    listRefusal_ = std::move(refusal);
    showListFailure();
    // On refusal, printers is empty, so every row goes and only the failure shows.
    showPrinters(printers);
}

QCoro::Task<> PrinterSelectDialog::choosePaperSize(int size)
{
    const auto alive = alive_;
    try {
        co_await provider_->setPaperSize(size);
    } catch (const PrintServiceError& e) {
        // No list to take the first printer from: the width is not taken, and the cashier
        // reads why.
        if (*alive) {
            qCWarning(lcPrinters, "The printers were not listed: %s", e.what());
            listRefusal_ = e;
            showListFailure();
        }
    }
}

void PrinterSelectDialog::showListFailure()
{
    // The label is hidden and emptied while the last listing succeeded.
    if (!listRefusal_) {
        listFailure_->hide();
        listFailure_->clear();
        return;
    }
    listFailure_->setText(texts::printersNotListed(printCauseText(*listRefusal_)));
    listFailure_->show();
}

QCoro::Task<> PrinterSelectDialog::add()
{
    const auto width = provider_->paperSize();
    // adding_ stops a second tap from saving twice while the first is being stored.
    if (adding_ || (width != 80 && width != 58) || !provider_->printerModel()) {
        co_return;
    }
    adding_ = true;
    const auto alive = alive_;
    // The url and known are read before the store call, because afterwards the record's own url
    // would always be found.
    const std::optional<std::string> url = provider_->printerModel()->url;
    bool known = false;
    for (const PrinterModel& saved : NuskBoxes::getPrinters().values()) {
        known = known || saved.url == url;
    }
    try {
        co_await provider_->addPrinterToNusk();
    } catch (const std::exception& e) {
        if (*alive) {
            // adding_ is reset only on failure, so the cashier can try again; after success the
            // dialog closes.
            adding_ = false;
            spawn(appShowDialog(
                new AppInfoDialog(texts::printerNotSaved(storageErrorText(e))), this));
        }
        co_return;
    }
    if (!*alive) {
        co_return;
    }
    // Closes this dialog whether the record was stored or refused as a duplicate.
    AppNavigation::popRoute(this);
    // The notice is shown without this dialog as its context, because the dialog has just been
    // popped.
    if (known) {
        // The saved record is left as it is: say so, or a new width looks taken.
        spawn(appShowDialog(new AppInfoDialog(localized(texts::kPrinterAlreadySaved))));
    }
}

} // namespace zorv
