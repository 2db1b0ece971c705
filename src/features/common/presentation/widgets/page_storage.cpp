/*
 * Walks from the widget up through its parents and returns the first bucket found as a direct
 * child, or null if there is none.
 */
#include "features/common/presentation/widgets/page_storage.h"

#include <QWidget>

namespace zorv {

PageStorageBucket* PageStorageBucket::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* bucket = w->findChild<PageStorageBucket*>(QString(), Qt::FindDirectChildrenOnly))
            return bucket;
    return nullptr;
}

} // namespace zorv
