/*
 * Marks the controller closed only once and announces it through closed().
 */
#include "app/bloc/bloc_base.h"

namespace zorv {

void BlocBase::close()
{
    if (closed_) {
        return;
    }
    closed_ = true;
    emit closed();
}

} // namespace zorv
