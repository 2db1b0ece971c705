#include "features/printing/domain/pdf_text_font_style_data_source.h"

#include "features/printing/domain/print_service/pdf_page_format.h"

#include <QFontDatabase>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace zorv {

namespace {

constexpr const char* regularAsset = ":/assets/fonts/calibriregular.ttf";
constexpr const char* boldAsset = ":/assets/fonts/calibribold.TTF";

struct LoadedFonts {
    QString regularFamily;
    QString boldFamily;
};

QString loadFont(const char* asset)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(asset));
    const QStringList families
        = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw std::runtime_error(std::string("The receipt font ") + asset + " cannot be loaded");
    }
    return families.front();
}

// Loaded once per process; a failed load is tried again by the next receipt.
const LoadedFonts& fonts()
{
    static std::optional<LoadedFonts> loaded;
    if (!loaded) {
        LoadedFonts next;
        next.regularFamily = loadFont(regularAsset);
        next.boldFamily = loadFont(boldAsset);
        loaded = next;
    }
    return *loaded;
}

QFont styleOf(const QString& family, double sizeMm, bool bold)
{
    QFont font(family);
    font.setPointSizeF(sizeMm * PdfPageFormat::mm);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setKerning(false);
    // No ligatures: every letter stays a glyph of its own, so the document's text reads back
    // as it was written ("ti" is not one glyph).
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void PdfTextFontStyleDataSource::ensureLoaded()
{
    (void)fonts();
}

QFont PdfTextFontStyleDataSource::pdfTextStyle()
{
    return styleOf(fonts().regularFamily, regularSizeMm, false);
}

QFont PdfTextFontStyleDataSource::pdfTextStyleBold()
{
    return styleOf(fonts().boldFamily, regularSizeMm, true);
}

QFont PdfTextFontStyleDataSource::pdfTextStyleMini()
{
    return styleOf(fonts().regularFamily, miniSizeMm, false);
}

} // namespace zorv
