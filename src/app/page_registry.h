#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zorv {

// The pages the start-up wrapper routes to. They belong to the sign-in and access screens;
// the program registers them at start, and until it does, each is a placeholder page.
enum class AppPage { accessLevel, auth };

class PageRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static void set(AppPage page, Factory factory);
    // A new page, owned by the caller (the navigator, once pushed).
    static QWidget* create(AppPage page);
    // The name of the page: "AccessLevelPage", "AuthPage".
    static QString name(AppPage page);
};

// A page that only shows its name: what the registry gives for a page not registered yet.
// Its object name is the page's name.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString& pageName, QWidget* parent = nullptr);
};

} // namespace zorv
