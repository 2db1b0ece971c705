#pragma once

#include "l10n/text_pair.h"

#include <QString>

// The texts of signing in and choosing the organisation, branch and cash box.
namespace zorv::texts {

inline constexpr TextPair kContinue {"Davom etish", "Продолжить"};
inline constexpr TextPair kSignIn {"Tizimga kirish", "Авторизоваться"};
inline constexpr TextPair kChooseCashBox {"Kassa tanlang", "Выберите кассу"};
inline constexpr TextPair kNext {"Keyingisi", "Следующий"};
inline constexpr TextPair kResendCode {"Kodni qayta yuboring", "Отправить код повторно"};
// The pictures in front of the code and password fields.
inline constexpr TextPair kCodeFromSms {"SMS orqali kelgan kod", "Код из СМС"};
inline constexpr TextPair kPassword {"Maxfiy so‘z", "Пароль"};
inline constexpr TextPair kShowPassword {"Maxfiy so‘zni ko‘rsatish", "Показать пароль"};
inline constexpr TextPair kHidePassword {"Maxfiy so‘zni yashirish", "Скрыть пароль"};
inline constexpr TextPair kNoOrganisationForEmployee {
    "Mazkur xodim uchun tashkilot biriktirilmagan",
    "К данному сотруднику не привязана организация"};
inline constexpr TextPair kChooseOrganisation {"Organizatsiya tanlang", "Выберите Организация"};
inline constexpr TextPair kChooseYourBranch {
    "O'z filialingizni tanlang", "Выберите свою заведение"};
inline constexpr TextPair kChooseOrganisationFirst {
    "Avval organizatsiya tanlang", "Сначала выберите организацию"};
inline constexpr TextPair kSendingCode {
    "Tasdiqlash kodi jo'natilmoqda...", "Отправка кода подтверждения..."};
inline constexpr TextPair kPhoneSendFailed {
    "RAQAM JO'NATISHDA HATOLIK:", "ОШИБКА ОТПРАВКИ НОМЕРА:"};
inline constexpr TextPair kCheckingData {"Ma'lumotlar tekshirilmoqda...", "Проверка данных..."};

// The back office logged the cash box in, the till could not keep it.
inline QString cashBoxNotSaved(const QString& reason)
{
    return localized({"Kassa saqlanmadi: ", "Касса не сохранена: "}) + reason;
}

// The previous sign-in's organization, store, token and sync times could not be cleared.
inline QString signInNotReset(const QString& reason)
{
    return localized(
               {"Oldingi kirish ma'lumotlari tozalanmadi: ", "Данные прежнего входа не очищены: "})
        + reason;
}

// The organization and store chosen could not be kept.
inline QString organizationNotSaved(const QString& reason)
{
    return localized({"Tashkilot va filial saqlanmadi: ", "Организация и заведение не сохранены: "})
        + reason;
}

// The working-mode switch as a screen reader names it: what it switches, and the mode now.
inline QString workingModeSwitchName(const QString& mode)
{
    return localized({"Ish rejimi: ", "Режим работы: "}) + mode;
}

// The working mode chosen could not be kept.
inline QString workingModeNotSaved(const QString& reason)
{
    return localized({"Ish rejimi saqlanmadi: ", "Режим работы не сохранён: "}) + reason;
}

} // namespace zorv::texts
