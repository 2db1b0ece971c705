#include "features/client/domain/gender_enum.h"

namespace zorv {

std::string genderValue(GenderEnum gender)
{
    switch (gender) {
    case GenderEnum::male:
        return "male";
    case GenderEnum::female:
        return "female";
    case GenderEnum::notSelected:
        break;
    }
    return {};
}

QString genderTitle(bool uzbek, GenderEnum gender)
{
    switch (gender) {
    case GenderEnum::male:
        return uzbek ? QStringLiteral("Erkak") : QStringLiteral("Мужской");
    case GenderEnum::female:
        return uzbek ? QStringLiteral("Ayol") : QStringLiteral("Женщина");
    case GenderEnum::notSelected:
        break;
    }
    return uzbek ? QStringLiteral("Tanlang") : QStringLiteral("Выбрать");
}

} // namespace zorv
