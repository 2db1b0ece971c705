#pragma once

#include "l10n/text_pair.h"

// The texts of the side menu and its dialogs.
namespace zorv::texts {

inline constexpr TextPair kProgramVersion {"Dastur versiyasi", "Версия программы"};
inline constexpr TextPair kTypeMessageHint {"Matnni kiriting", "Текст сообщения..."};
inline constexpr TextPair kSendFeedback {"Jo'natish", "Отправить"};
inline constexpr TextPair kInformation {"Ma'lumotlar", "Информация"};
inline constexpr TextPair kEnterprise {"Korxona", "Предприятие"};

} // namespace zorv::texts
