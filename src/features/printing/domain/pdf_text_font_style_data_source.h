#pragma once

#include <QFont>
#include <QString>

namespace zorv {

// The receipt's three text styles over the TrueType fonts shipped as
// ":/assets/fonts/calibriregular.ttf" and ":/assets/fonts/calibribold.TTF". The fonts are
// loaded into the process the first time a style is asked for and kept for the process's life;
// a font that cannot be loaded throws std::runtime_error, and the next call tries again.
class PdfTextFontStyleDataSource {
public:
    static constexpr double regularSizeMm = 3.4;
    static constexpr double miniSizeMm = 2.9;

    static QFont pdfTextStyle();
    static QFont pdfTextStyleBold();
    static QFont pdfTextStyleMini();

    // Loads both fonts now (when they are not loaded yet).
    static void ensureLoaded();
};

} // namespace zorv
