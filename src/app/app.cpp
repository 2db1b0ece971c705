#include "app/app.h"

#include "app/accessibility/accessible_components.h"
#include "app/async/pending_wait.h"
#include "app/async/spawn.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigator.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_mode_bloc.h"
#include "app/wrapper.h"
#include "store/nusk.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"
#include "utils/shortcuts/shortcuts.h"

#include <QApplication>
#include <QResizeEvent>

#include <iostream>

namespace zorv {

App::App(QWidget* parent)
    : QWidget(parent)
    , language_(std::make_unique<LanguageProvider>())
    , theme_(std::make_shared<ThemeModeBloc>(Pref::getBool(PrefKeys::is_dark_mode)))
{
    setObjectName(QStringLiteral("App"));
    installAccessibleComponents();
    installShortcutLayer();
    navigator_ = new AppNavigator(this);
    connect(language_.get(), &LanguageProvider::changed, this, &App::build);
    connect(theme_.get(), &BlocBase::changed, this, &App::build);
    build();
    navigator_->push(new Wrapper);
}

App::~App()
{
    theme_->close();
    // Nothing waits past the window: the routes' waits end with the navigator, the screens
    // close their controllers as they go, and then whatever still waits (a dialog's answer, a
    // delay, an answer come but not yet taken) is ended too, before the store closes.
    EndingWaits ending;
    delete navigator_; // the screens go before the store they read
    navigator_ = nullptr;
    ending.endPending();
    try {
        store::Nusk().close();
    } catch (const std::exception& e) {
        std::cerr << "The record store did not close cleanly: " << e.what() << std::endl;
    }
}

void App::build()
{
    SizeConfig::init(width(), height());
    AppTheme::apply(*qApp, theme_->state().isDark ? AppTheme::plainTheme() : AppTheme::lightTheme(),
        SizeConfig::instance());
    setLocale(language_->locale());
}

void App::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    navigator_->setGeometry(rect());
    build();
}

} // namespace zorv
