#include "features/sync/presentation/bloc/sync_state.h"

#include "l10n/app_localizations.h"
#include "utils/format/text_extensions.h"

namespace zorv {

SyncState SyncState::copyWith(Changes changes) const
{
    SyncState next = *this;
    if (changes.failedRepo) {
        next.failedRepo = std::move(changes.failedRepo);
    }
    if (changes.loadedPercentage) {
        next.loadedPercentage = *changes.loadedPercentage;
    }
    if (changes.repos) {
        next.repos = std::move(*changes.repos);
    }
    if (changes.status) {
        next.status = *changes.status;
    }
    if (changes.syncFor) {
        next.syncFor = *changes.syncFor;
    }
    next.message.clear();
    return next;
}

std::vector<SyncRepo> SyncState::getFailedRepos() const
{
    std::vector<SyncRepo> failed;
    for (const auto& [kind, repo] : repos) {
        if (repo.status == CompletionStatus::failed) {
            failed.push_back(repo);
        }
    }
    return failed;
}

QString SyncState::getStatusMessage() const
{
    switch (syncFor) {
    case SyncFor::cashBox:
        return QStringLiteral("Kassa");
    case SyncFor::employee:
        return AppLocalizations::text(QStringLiteral("Foydalanuvchilar"),
                                      QStringLiteral("Пользователи"));
    default:
        return syncForTitle(syncFor);
    }
}

QString syncForTitle(SyncFor kind)
{
    const auto t = [](const char* uz, const char* ru) {
        return AppLocalizations::text(QString::fromUtf8(uz), QString::fromUtf8(ru));
    };
    switch (kind) {
    case SyncFor::organization:
        return t("Tashkilot", "Организация");
    case SyncFor::store:
        return t("Filial", "Филиал");
    case SyncFor::cashBox:
        return t("Kesh qutisi", "Кассовый ящик");
    case SyncFor::employee:
        return t("Xodimlar", "Сотрудники");
    case SyncFor::clients:
        return t("Mijozlar", "Клиенты");
    case SyncFor::brands:
        return t("Brendlar", "Бренды");
    case SyncFor::categories:
        return t("Kategoriyalar", "Категории");
    case SyncFor::products:
        return t("Mahsulotlar", "Продукты");
    }
    return {};
}

QString syncForFailedName(SyncFor kind) { return QString::fromStdString(capitalize(enumName(kind))); }

} // namespace zorv
