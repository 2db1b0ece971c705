#include "app/startup/startup_texts.h"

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

BilingualText startupRefusalText(nusk::StorageFailure failure, const std::string& boxName,
    const std::filesystem::path& dataFolder)
{
    const BilingualText box = boxTitle(boxName);
    const QString folder = pathText(dataFolder);
    BilingualText text {u("Zorv POS ishga tushmadi.\n\n"), u("Zorv POS не запустился.\n\n")};
    switch (failure) {
    case nusk::StorageFailure::inUse:
        text.uz += u("Dastur bu kompyuterda allaqachon ishlab turibdi va ma'lumotlar band.\n\n"
                     "Nima qilish kerak: ochiq Zorv POS oynasiga o'ting. Oyna ko'rinmasa, "
                     "kompyuterni qayta yoqing va dasturni bir marta ishga tushiring.");
        text.ru += u("Программа уже работает на этом компьютере, и данные заняты.\n\n"
                     "Что делать: перейдите в открытое окно Zorv POS. Если окна не видно, "
                     "перезагрузите компьютер и запустите программу один раз.");
        break;
    case nusk::StorageFailure::noSpace:
        text.uz += u("Diskda bo'sh joy qolmagan.\n\nNima qilish kerak: diskda joy bo'shating "
                     "va dasturni qayta ishga tushiring.");
        text.ru += u("На диске не осталось места.\n\nЧто делать: освободите место на диске "
                     "и запустите программу снова.");
        break;
    case nusk::StorageFailure::noPermission:
        text.uz += u("Ma'lumotlar papkasiga kirish uchun ruxsat yo'q.\n\nNima qilish kerak: "
                     "kompyuter administratoridan shu papkaga o'qish va yozish ruxsatini "
                     "so'rang: ")
            + folder;
        text.ru += u("Нет доступа к папке данных.\n\nЧто делать: попросите администратора "
                     "компьютера дать право чтения и записи в эту папку: ")
            + folder;
        break;
    case nusk::StorageFailure::damaged:
        text.uz += u("«") + box.uz
            + u("» ma'lumotlari dastur o'qiy olmaydigan yozuvni saqlaydi. Fayl "
                "o'zgartirilmadi.\n\nNima qilish kerak: dasturning yangi versiyasini "
                "o'rnating yoki qo'llab-quvvatlash xizmatiga murojaat qiling. Papka: ")
            + folder;
        text.ru += u("Данные «") + box.ru
            + u("» содержат запись, которую программа не может прочитать. Файл не "
                "изменён.\n\nЧто делать: установите новую версию программы или "
                "обратитесь в службу поддержки. Папка: ")
            + folder;
        break;
    case nusk::StorageFailure::other:
        text.uz += u("«") + box.uz
            + u("» ma'lumotlarini ochib bo'lmadi.\n\nNima qilish kerak: dasturni qayta "
                "ishga tushiring. Xato takrorlansa, qo'llab-quvvatlash xizmatiga "
                "murojaat qiling.");
        text.ru += u("Не удалось открыть данные «") + box.ru
            + u("».\n\nЧто делать: запустите программу снова. Если ошибка повторится, "
                "обратитесь в службу поддержки.");
        break;
    }
    return text;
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
