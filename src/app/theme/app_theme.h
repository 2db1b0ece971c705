#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QApplication;

namespace zorv {

class SizeConfig;

// One text slot of the theme: colour, size in logical pixels, weight (500 = Medium) and an
// optional line-height factor.
struct ThemeTextStyle {
    QColor color;
    int pixelSize = 16;
    QFont::Weight weight = QFont::Medium;
    std::optional<double> height;

    // The style's font in the theme's family.
    QFont font() const;
};

// Every value of a theme that screens and the shared components read. Sizes given in design
// units are scaled by the reader (getV/getH of the sizing helpers).
struct ThemeData {
    QString fontFamily;
    QColor pageBackground;
    QColor primary;

    ThemeTextStyle displayLarge;
    ThemeTextStyle displayMedium;
    ThemeTextStyle displaySmall;
    ThemeTextStyle headlineMedium;
    ThemeTextStyle bodyLarge;
    ThemeTextStyle bodyMedium;
    ThemeTextStyle bodySmall;

    struct RaisedButton {
        QColor background;
        QColor label;
        QColor disabledBackground;
        QColor disabledLabel;
        int labelPixelSize = 16;
        QFont::Weight labelWeight = QFont::Medium;
        double designHeight = 52; // getV
        double cornerRadius = 5;
    } raisedButton;

    struct InputField {
        QColor fill;
        QColor hint;
        QFont::Weight hintWeight = QFont::Medium;
        double hintDesignSize = 16; // getV
        double horizontalDesignInset = 16; // getH, left and right
        double designHeight = 52; // getV
        double cornerRadius = 5;
        double outlineWidth = 1;
        QColor outline; // normal, enabled and disabled
        QColor focusedOutline;
        QColor errorOutline; // error and focused error
    } inputField;

    bool isDefault = false; // the toolkit's plain theme (dark mode)
};

namespace AppTheme {

ThemeData lightTheme();
// The toolkit's plain default theme, applied when dark mode is on.
ThemeData plainTheme();

// The theme in use since the frame last applied one (the light theme before that).
const ThemeData& current();

// Makes the theme the application's: default font, palette and the style sheet of raised
// buttons and input fields, with sizes scaled for the current window.
void apply(QApplication& app, const ThemeData& theme, const SizeConfig& size);

// The style sheet apply() installs; empty for the plain theme.
QString styleSheet(const ThemeData& theme, const SizeConfig& size);

} // namespace AppTheme

} // namespace zorv
