#pragma once

namespace zorv {

class AccessibleComponents;

// A key of the on-screen keyboard is a push button named by its cap.
void registerMacbookKeyAccessible(AccessibleComponents& components);

} // namespace zorv
