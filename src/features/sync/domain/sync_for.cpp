/*
 * Maps each SyncFor kind to its enumerator's spelling; a value outside the listed enumerators
 * falls through the switch to an empty string.
 */
#include "features/sync/domain/sync_for.h"

namespace zorv {

std::string enumName(SyncFor kind)
{
    switch (kind) {
    case SyncFor::organization:
        return "organization";
    case SyncFor::store:
        return "store";
    case SyncFor::cashBox:
        return "cashBox";
    case SyncFor::employee:
        return "employee";
    case SyncFor::clients:
        return "clients";
    case SyncFor::brands:
        return "brands";
    case SyncFor::categories:
        return "categories";
    case SyncFor::products:
        return "products";
    }
    return {};
}

} // namespace zorv
