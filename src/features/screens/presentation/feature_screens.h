#pragma once

namespace zorv {

// Registers every feature screen with the page registry. Called once at start, before the
// start-up wrapper routes; each feature adds its own registration call here.
void registerFeatureScreens();

} // namespace zorv
