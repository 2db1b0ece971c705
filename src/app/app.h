#pragma once

#include <QWidget>

#include <memory>

namespace zorv {

class AppNavigator;
class LanguageProvider;
class ThemeModeBloc;

// The application frame: the content of the main window. It owns the language setting, the
// theme's state holder and the one navigator, whose first page is the start-up wrapper; it
// scales sizes to the window and applies the theme on every resize. When it goes, it closes
// the record store.
class App : public QWidget {
    Q_OBJECT

public:
    explicit App(QWidget* parent = nullptr);
    ~App() override;

    AppNavigator& navigator() const { return *navigator_; }
    LanguageProvider& languageProvider() const { return *language_; }
    ThemeModeBloc& themeModeBloc() const { return *theme_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scaling, theme and locale for the current window size and language.
    void build();

    std::unique_ptr<LanguageProvider> language_;
    std::shared_ptr<ThemeModeBloc> theme_;
    AppNavigator* navigator_ = nullptr;
};

} // namespace zorv
