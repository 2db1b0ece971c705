#pragma once

#include <QString>

#include <array>
#include <string>

namespace zorv {

// A client's gender as the creation form offers it; each value carries the text sent to the
// back office.
enum class GenderEnum { notSelected, male, female };

inline constexpr std::array<GenderEnum, 2> kChoosableGenders
    = {GenderEnum::male, GenderEnum::female};

// The text sent as "gender": "", "male" or "female".
std::string genderValue(GenderEnum gender);
// "Tanlang"/"Выбрать", "Erkak"/"Мужской", "Ayol"/"Женщина".
QString genderTitle(bool uzbek, GenderEnum gender);

} // namespace zorv
