#include "app/startup/startup_texts.h"

#include "l10n/texts/startup.h"

#include <map>
#include <sstream>

namespace zorv {

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

BilingualText boxTitle(const std::string& boxName)
{
    static const std::map<std::string, std::pair<const char*, const char*>> titles = {
        {"finance_operations", {"Moliya operatsiyalari", "Финансовые операции"}},
        {"sell_state", {"Savdo oynasi holati", "Состояние экрана продаж"}},
        {"remote_orders", {"Masofaviy buyurtmalar", "Удалённые заказы"}},
        {"socket_message_models", {"Xabarlar", "Сообщения"}},
        {"payment_types", {"To'lov turlari", "Типы оплаты"}},
        {"clients", {"Mijozlar", "Клиенты"}},
        {"orders", {"Buyurtmalar", "Заказы"}},
        {"products", {"Mahsulotlar", "Товары"}},
        {"categories", {"Kategoriyalar", "Категории"}},
        {"brands", {"Brendlar", "Бренды"}},
        {"employees", {"Xodimlar", "Сотрудники"}},
        {"printers", {"Printerlar", "Принтеры"}},
        {"local_categories", {"Mahalliy kategoriyalar", "Локальные категории"}},
        {"prefs", {"Sozlamalar", "Настройки"}},
    };
    const QString name = QString::fromStdString(boxName);
    const auto it = titles.find(boxName);
    if (it == titles.end()) {
        return {name, name};
    }
    return {u(it->second.first) + QStringLiteral(" (") + name + QLatin1Char(')'),
        u(it->second.second) + QStringLiteral(" (") + name + QLatin1Char(')')};
}

BilingualText repairNoticeText(const std::vector<store::BoxRepair>& repairs)
{
    BilingualText text;
    text.uz = u("Dastur ochilayotganda shikastlangan ma'lumotlar fayllarini topdi va ularni "
                "tikladi. Dastur ishlashda davom etadi.\n");
    text.ru = u("При запуске программа нашла повреждённые файлы данных и восстановила их. "
                "Программа продолжит работу.\n");
    for (const store::BoxRepair& repair : repairs) {
        const BilingualText title = boxTitle(repair.box);
        const QString kept = QString::number(repair.recordsKept);
        const QString setAside = QString::number(repair.recordsSetAside);
        text.uz += QStringLiteral("\n• ") + title.uz + QStringLiteral(": ") + kept
            + u(" ta yozuv saqlandi, ") + (repair.setAsideExact ? QString() : u("kamida "))
            + setAside + u(" ta yozuv ajratib qo'yildi.\n");
        text.ru += QStringLiteral("\n• ") + title.ru + u(": сохранено записей — ") + kept
            + u(", отложено — ") + (repair.setAsideExact ? QString() : u("не меньше ")) + setAside
            + u(".\n");
        const QString bytes = QString::number(repair.bytesSetAside);
        text.uz += u("  Shikastlangan baytlar (") + bytes + u(" bayt) shu faylda saqlangan: ")
            + pathText(repair.sideFile) + QLatin1Char('\n');
        text.ru += u("  Повреждённые байты (байт: ") + bytes + u(") сохранены в файле: ")
            + pathText(repair.sideFile) + QLatin1Char('\n');
        if (!repair.writeBackError.empty()) {
            text.uz += u("  Faylni tozalab qayta yozib bo'lmadi: keyingi ishga tushishda tiklash "
                         "takrorlanadi.\n");
            text.ru += u("  Файл не удалось переписать начисто: при следующем запуске "
                         "восстановление повторится.\n");
        }
    }
    text.uz += u("\nO'qib bo'lmagan qismdagi yozuvlar yo'qoldi. Agar u yerda yozuvni o'chirish "
                 "bo'lgan bo'lsa, o'chirilgan yozuv yana paydo bo'lishi mumkin. Yozuvlarni "
                 "tekshiring; savol bo'lsa, qo'llab-quvvatlash xizmatiga shu fayllar bilan "
                 "murojaat qiling.");
    text.ru += u("\nЗаписи в непрочитанной части потеряны. Если там было удаление записи, "
                 "удалённая запись может появиться снова. Проверьте записи; при вопросах "
                 "обратитесь в службу поддержки и передайте эти файлы.");
    return text;
}

BilingualText startupRefusalText(const StartupRefusal& refusal)
{
    using nusk::StorageFailure;
    const BilingualText box = boxTitle(refusal.boxName);
    const bool knownBox = !refusal.boxName.empty();
    const auto both = [](const TextPair& pair) { return BilingualText {u(pair.uz), u(pair.ru)}; };
    const auto withArg = [](const TextPair& pair, const BilingualText& arg) {
        return BilingualText {u(pair.uz).arg(arg.uz), u(pair.ru).arg(arg.ru)};
    };
    const auto withPath = [](const TextPair& pair, const std::filesystem::path& path) {
        const QString p = pathText(path);
        return BilingualText {u(pair.uz).arg(p), u(pair.ru).arg(p)};
    };
    const auto then = [](const BilingualText& a, const BilingualText& b) {
        return BilingualText {a.uz + QLatin1Char(' ') + b.uz, a.ru + QLatin1Char(' ') + b.ru};
    };

    BilingualText cause;
    BilingualText toDo;
    if (refusal.inTheWay) {
        cause = withPath(refusal.inTheWay->isFolder ? texts::kStartupFolderInTheWay
                                                    : texts::kStartupFileInTheWay,
            refusal.inTheWay->path);
        toDo = both(refusal.inTheWay->isFolder ? texts::kStartupFolderInTheWayToDo
                                               : texts::kStartupFileInTheWayToDo);
    } else {
        switch (refusal.failure) {
        case StorageFailure::inUse:
            cause = both(texts::kStartupInUse);
            toDo = both(texts::kStartupInUseToDo);
            break;
        case StorageFailure::noSpace:
            cause = both(texts::kStartupNoSpace);
            toDo = both(texts::kStartupNoSpaceToDo);
            break;
        case StorageFailure::noPermission:
            cause = both(texts::kStartupNoPermission);
            toDo = both(texts::kStartupNoPermissionToDo);
            break;
        case StorageFailure::damaged:
            if (knownBox) {
                cause = withArg(texts::kStartupUnreadable, box);
                toDo = both(texts::kStartupUnreadableToDo);
                break;
            }
            [[fallthrough]];
        case StorageFailure::inTheWay: // nothing was found in the way after all
        case StorageFailure::other:
            cause = refusal.writing ? withArg(texts::kStartupNotWritten, box)
                : knownBox          ? withArg(texts::kStartupNotOpened, box)
                                    : both(texts::kStartupDataNotOpened);
            toDo = both(
                refusal.writing ? texts::kStartupNotWrittenToDo : texts::kStartupNotOpenedToDo);
            break;
        }
        // What could not be written comes first, then why.
        const bool causeKnown = refusal.failure == StorageFailure::noSpace
            || refusal.failure == StorageFailure::noPermission;
        if (refusal.writing && causeKnown) {
            cause = then(withArg(texts::kStartupNotWritten, box), cause);
        }
    }
    const BilingualText folder = withPath(texts::kStartupDataFolder, refusal.dataFolder);
    const BilingualText heading = both(texts::kStartupRefused);
    const QString gap = QStringLiteral("\n\n");
    return {heading.uz + gap + cause.uz + gap + toDo.uz + gap + folder.uz,
        heading.ru + gap + cause.ru + gap + toDo.ru + gap + folder.ru};
}

std::string repairLogLine(const store::BoxRepair& repair)
{
    std::ostringstream line;
    line << "Box \"" << repair.box << "\" in " << repair.boxFile.string()
         << " was repaired: " << repair.recordsKept << " records kept, "
         << (repair.setAsideExact ? "" : "at least ") << repair.recordsSetAside << " set aside ("
         << repair.bytesSetAside << " bytes";
    for (const store::DamagedStretch& d : repair.damaged) {
        line << ", offset " << d.offset << " length " << d.length;
    }
    line << ") in " << repair.sideFile.string() << "; "
         << (repair.tornTail ? "a torn tail cut away" : "written back without the damage");
    if (!repair.writeBackError.empty()) {
        line << " failed: " << repair.writeBackError;
    }
    line << ".";
    return line.str();
}

} // namespace zorv
