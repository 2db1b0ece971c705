#include "app/page_registry.h"

#include <QLabel>
#include <QVBoxLayout>

#include <map>

namespace zorv {

namespace {

std::map<AppPage, PageRegistry::Factory>& factories()
{
    static std::map<AppPage, PageRegistry::Factory> registered;
    return registered;
}

} // namespace

void PageRegistry::set(AppPage page, Factory factory) { factories()[page] = std::move(factory); }

QWidget* PageRegistry::create(AppPage page)
{
    const auto found = factories().find(page);
    if (found != factories().end() && found->second) {
        return found->second();
    }
    return new PlaceholderPage(name(page));
}

QString PageRegistry::name(AppPage page)
{
    switch (page) {
    case AppPage::accessLevel:
        return QStringLiteral("AccessLevelPage");
    case AppPage::auth:
        return QStringLiteral("AuthPage");
    }
    return {};
}

PlaceholderPage::PlaceholderPage(const QString& pageName, QWidget* parent) : QWidget(parent)
{
    setObjectName(pageName);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(pageName);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace zorv
