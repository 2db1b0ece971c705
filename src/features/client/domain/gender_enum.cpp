/*
 * Maps a GenderEnum to the text sent to the back office and to a title in Uzbek or Russian;
 * notSelected gives the empty text and the choose-gender prompt.
 */
#include "features/client/domain/gender_enum.h"

#include "l10n/texts/client.h"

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
    const TextPair* title = &texts::kChooseGender;
    switch (gender) {
    case GenderEnum::male:
        title = &texts::kMale;
        break;
    case GenderEnum::female:
        title = &texts::kFemale;
        break;
    case GenderEnum::notSelected:
        break;
    }
    // Anything but Uzbek falls back to the Russian text.
    return QString::fromUtf8(uzbek ? title->uz : title->ru);
}

} // namespace zorv
