#include "app/theme/app_theme.h"

#include "app/theme/app_colors.h"
#include "utils/format/size_config.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace zorv {

QFont ThemeTextStyle::font() const
{
    QFont f(AppTheme::current().fontFamily.isEmpty() ? QApplication::font().family()
                                                     : AppTheme::current().fontFamily);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

namespace AppTheme {

namespace {

ThemeData& installedTheme()
{
    static ThemeData theme = lightTheme();
    return theme;
}

ThemeTextStyle slot(QColor color, std::optional<double> height = std::nullopt)
{
    return ThemeTextStyle {std::move(color), 16, QFont::Medium, height};
}

QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

QString px(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("px");
}

} // namespace

ThemeData lightTheme()
{
    ThemeData t;
    t.fontFamily = QStringLiteral("Inter");
    t.pageBackground = AppColors::pageBackground;
    t.primary = AppColors::primary;
    t.displayLarge = slot(AppColors::greyBlue);
    t.displayMedium = slot(AppColors::dark, 0.0);
    t.displaySmall = slot(AppColors::primary);
    t.headlineMedium = slot(AppColors::black);
    t.bodyLarge = slot(AppColors::black, 1.2);
    t.bodyMedium = slot(AppColors::grey);
    t.bodySmall = slot(AppColors::white);
    t.raisedButton.background = AppColors::primary;
    t.raisedButton.label = AppColors::white;
    t.raisedButton.disabledBackground = AppColors::disabled;
    t.raisedButton.disabledLabel = AppColors::grey;
    t.inputField.fill = AppColors::white;
    t.inputField.hint = AppColors::grey;
    t.inputField.outline = AppColors::pageBackground;
    t.inputField.focusedOutline = AppColors::primary;
    t.inputField.errorOutline = AppColors::red;
    return t;
}

ThemeData plainTheme()
{
    ThemeData t;
    const QPalette palette
        = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    t.fontFamily = QString();
    t.pageBackground = palette.color(QPalette::Window);
    t.primary = palette.color(QPalette::Highlight);
    const auto text = palette.color(QPalette::WindowText);
    for (auto* s : {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineMedium,
             &t.bodyLarge, &t.bodyMedium, &t.bodySmall}) {
        *s = ThemeTextStyle {text, 14, QFont::Normal, std::nullopt};
    }
    t.raisedButton.background = palette.color(QPalette::Button);
    t.raisedButton.label = palette.color(QPalette::ButtonText);
    t.raisedButton.disabledBackground = palette.color(QPalette::Disabled, QPalette::Button);
    t.raisedButton.disabledLabel = palette.color(QPalette::Disabled, QPalette::ButtonText);
    t.inputField.fill = palette.color(QPalette::Base);
    t.inputField.hint = palette.color(QPalette::PlaceholderText);
    t.inputField.outline = palette.color(QPalette::Mid);
    t.inputField.focusedOutline = palette.color(QPalette::Highlight);
    t.inputField.errorOutline = AppColors::red;
    t.isDefault = true;
    return t;
}

const ThemeData& current()
{
    return installedTheme();
}

QString styleSheet(const ThemeData& t, const SizeConfig& size)
{
    if (t.isDefault) {
        return {};
    }
    const auto& b = t.raisedButton;
    const auto& f = t.inputField;
    // Raised buttons are the push buttons marked raised="true"; every line and text field is
    // an input field, with error="true" for a field showing an error.
    QString qss;
    qss += QStringLiteral("QPushButton[raised=\"true\"] { background: %1; color: %2; border: none;"
                          " border-radius: %3; min-height: %4; max-height: %4; font-size: %5px;"
                          " font-weight: 500; }\n")
               .arg(css(b.background), css(b.label), px(b.cornerRadius),
                   px(size.getV(b.designHeight)), QString::number(b.labelPixelSize));
    qss += QStringLiteral("QPushButton[raised=\"true\"]:disabled { background: %1; color: %2; }\n")
               .arg(css(b.disabledBackground), css(b.disabledLabel));
    // A style sheet's height is the content's: the outline is taken off so that the field
    // stands exactly its design height.
    qss += QStringLiteral("QLineEdit { background: %1; border: %2 solid %3; border-radius: %4;"
                          " padding: 0px %5; min-height: %6; max-height: %6; }\n")
               .arg(css(f.fill), px(f.outlineWidth), css(f.outline), px(f.cornerRadius),
                   px(size.getH(f.horizontalDesignInset)),
                   px(size.getV(f.designHeight) - 2 * f.outlineWidth));
    qss += QStringLiteral("QTextEdit, QPlainTextEdit { background: %1; border: %2 solid %3;"
                          " border-radius: %4; }\n")
               .arg(css(f.fill), px(f.outlineWidth), css(f.outline), px(f.cornerRadius));
    qss += QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus"
                          " { border-color: %1; }\n")
               .arg(css(f.focusedOutline));
    qss += QStringLiteral("QLineEdit[error=\"true\"], QTextEdit[error=\"true\"],"
                          " QPlainTextEdit[error=\"true\"] { border-color: %1; }\n")
               .arg(css(f.errorOutline));
    // A scroll bar is a dark handle in a light track, so where the list stands reads at a glance
    // (the platform's light handle in a grey groove reads the other way round).
    qss += QStringLiteral(
        "QScrollBar:vertical { background: %1; width: 10px; margin: 0px; border: none; }\n"
        "QScrollBar::handle:vertical { background: %2; border-radius: 5px; min-height: 32px; }\n"
        "QScrollBar:horizontal { background: %1; height: 10px; margin: 0px; border: none; }\n"
        "QScrollBar::handle:horizontal { background: %2; border-radius: 5px; min-width: 32px; }\n"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }\n"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
               .arg(css(AppColors::border), css(AppColors::scrollHandle));
    return qss;
}

void apply(QApplication& app, const ThemeData& theme, const SizeConfig& size)
{
    installedTheme() = theme;
    if (theme.isDefault) {
        app.setPalette(app.style()->standardPalette());
        app.setStyleSheet(QString());
        return;
    }
    QFont font(theme.fontFamily);
    font.setPixelSize(theme.bodyLarge.pixelSize);
    font.setWeight(theme.bodyLarge.weight);
    app.setFont(font);

    QPalette palette = app.style()->standardPalette();
    palette.setColor(QPalette::Window, theme.pageBackground);
    palette.setColor(QPalette::WindowText, theme.bodyLarge.color);
    palette.setColor(QPalette::Base, theme.inputField.fill);
    palette.setColor(QPalette::Text, theme.bodyLarge.color);
    palette.setColor(QPalette::PlaceholderText, theme.inputField.hint);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, AppColors::white);
    app.setPalette(palette);
    app.setStyleSheet(styleSheet(theme, size));
}

} // namespace AppTheme

} // namespace zorv
