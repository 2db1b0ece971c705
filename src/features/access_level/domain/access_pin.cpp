/*
 * Supplies the access PIN from the build-set macro ZORV_ACCESS_PIN; the build stops if the macro
 * is missing.
 */
#include "features/access_level/domain/access_pin.h"

#ifndef ZORV_ACCESS_PIN
#error "ZORV_ACCESS_PIN is set by the build (CMake cache variable of the same name)"
#endif

namespace zorv {

const std::string& accessPin()
{
    static const std::string pin = ZORV_ACCESS_PIN;
    return pin;
}

} // namespace zorv
