/*
 * Adds both printing pages to the page registry: the printers section, built from the
 * PrintersSectionArgs handed in with the page, and the add-printer dialog, which needs no
 * arguments.
 */
#include "features/printing/presentation/printing_screens.h"

#include "app/page_registry.h"
#include "features/printing/domain/printers_section_args.h"
#include "features/printing/presentation/printers_content.h"

namespace zorv {

void registerPrintingScreens()
{
    PageRegistry::set(AppPage::printersSection, [](const std::any& args) -> QWidget* {
        // The header factory comes from the settings window's arguments, so the section's top
        // matches the other sections.
        const auto& value
            = PageRegistry::argumentsOf<PrintersSectionArgs>(AppPage::printersSection, args);
        return new PrintersContent(value.header);
    });
    PageRegistry::set(
        AppPage::printerSelectDialog, []() -> QWidget* { return new PrinterSelectDialog; });
}

} // namespace zorv
