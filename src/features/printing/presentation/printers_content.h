#pragma once

#include "app/async/coalescer.h"
#include "features/common/presentation/widgets/app_dialog_bg_widget/app_dialog_bg_widget.h"
#include "features/printing/domain/print_service/print_service.h"
#include "features/printing/domain/printers_section_args.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace zorv {

namespace store {
class BoxListenable;
}

class AppAddNewButton;
class AppButton;
class AppRadio;
class AppRadioTileBase;
class AppRadio;
class AppTap;
class PrinterSelectDialogProvider;

// A framed box with a radio mark and a paper width; the marked one is shaded and shows its
// number in black. A tap anywhere on the box chooses it.
class PaperSizeRadio : public QWidget {
    Q_OBJECT
public:
    PaperSizeRadio(
        int size, bool selected, std::function<void(int)> onTap, QWidget* parent = nullptr);
    int size() const { return size_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    AppTap* tap() const { return tap_; }

private:
    int size_;
    bool selected_;
    QFrame* box_;
    AppRadio* radio_;
    QLabel* number_;
    AppTap* tap_;
};

// The paper width marked by the printers section: 80 when the program starts, kept in memory
// only and read by nothing but the section's radios.
int& selectedPaperSize();

// Opens the add-printer dialog over the context's screen.
void showPrinterSelectDialog(QWidget* context);

// The printers section of the settings: the saved printers of the box "printers" with the
// one marked, and the section's paper width. Rebuilt on every change of the box.
class PrintersContent : public QWidget {
    Q_OBJECT
public:
    // Makes the section's top, with the add button at its right; the settings window, which
    // draws the tops of all its sections, hands it in.
    using HeaderFactory = decltype(PrintersSectionArgs::header);

    explicit PrintersContent(HeaderFactory header, QWidget* parent = nullptr);
    ~PrintersContent() override;

    AppAddNewButton* addButton() const { return add_; }
    QLabel* emptyLabel() const { return empty_; }
    const std::vector<AppRadioTileBase*>& printerRows() const { return rows_; }
    const std::vector<PaperSizeRadio*>& paperRadios() const { return papers_; }

private:
    void build();

    HeaderFactory header_;
    std::shared_ptr<store::BoxListenable> listenable_;
    std::uint64_t listener_ = 0;
    bool hasCurrent_ = false;
    std::optional<std::string> currentName_;
    QWidget* body_ = nullptr;
    AppAddNewButton* add_ = nullptr;
    QLabel* empty_ = nullptr;
    std::vector<AppRadioTileBase*> rows_;
    std::vector<PaperSizeRadio*> papers_;
    // Several changes in one turn of the event loop make one rebuild, after the tap or the
    // write that caused them has returned.
    Coalescer buildLater_ {[this] { build(); }};
};

// Adds one of the system's printers with a paper width of 80 or 58 to the box "printers".
class PrinterSelectDialog : public AppDialogBgWidget {
    Q_OBJECT
public:
    explicit PrinterSelectDialog(QWidget* parent = nullptr);
    ~PrinterSelectDialog() override;

    PrinterSelectDialogProvider& provider() const { return *provider_; }
    // The system printers of the last answer of the print service, one row each.
    const std::vector<AppTap*>& printerRows() const { return printerRows_; }
    const std::vector<PaperSizeRadio*>& paperRadios() const { return papers_; }
    AppButton* addButton() const { return add_; }
    // Why the print service gave no list; hidden while it gives one.
    QLabel* listFailure() const { return listFailure_; }
    // How many list queries have been answered and shown.
    int answeredQueries() const { return answered_; }

private:
    void rebuild();
    void showPrinters(const std::vector<SystemPrinter>& printers);
    void showListFailure();
    QCoro::Task<> queryPrinters(std::uint64_t generation);
    QCoro::Task<> choosePaperSize(int size);
    QCoro::Task<> add();

    PrinterSelectDialogProvider* provider_;
    QVBoxLayout* listColumn_ = nullptr;
    QWidget* listBody_ = nullptr;
    QWidget* sizes_ = nullptr;
    QVBoxLayout* sizesColumn_ = nullptr;
    QLabel* paperLabel_ = nullptr;
    QLabel* listFailure_ = nullptr;
    // The refusal of the last list shown, told in the screen's language.
    std::optional<PrintServiceError> listRefusal_;
    AppButton* add_ = nullptr;
    std::vector<AppTap*> printerRows_;
    // Every row made so far, shown or waiting for the next answer.
    struct PrinterRow {
        AppTap* tap = nullptr;
        QFrame* face = nullptr;
        QLabel* name = nullptr;
    };
    std::vector<PrinterRow> rowPool_;
    std::vector<SystemPrinter> shown_;
    std::vector<PaperSizeRadio*> papers_;
    std::uint64_t generation_ = 0;
    std::uint64_t shownGeneration_ = 0;
    int answered_ = 0;
    bool adding_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Coalescer rebuildLater_ {[this] { rebuild(); }};
};

} // namespace zorv
