#pragma once

namespace zorv {

// The scope of a sync run: every kind, the catalogue only, or the first download.
enum class SyncType { full, partially, getData };

} // namespace zorv
