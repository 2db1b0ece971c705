#pragma once

#include "store/registry/type_registry.h"

namespace zorv::nusk {

// Registers the adapter of every stored record and enumeration kind, in
// ascending type id. Throws NuskError when one of them is registered already.
void registerAppAdapters(store::TypeRegistryImpl& registry);

} // namespace zorv::nusk
