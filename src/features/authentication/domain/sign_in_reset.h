#pragma once

// What a new sign-in starts from: no organization or store, no token and no sync times. The
// nine preferences go in one write, so a failure or a crash leaves all of them as they were.

namespace zorv::SignInReset {

// Throws what the failed write throws.
void write();

} // namespace zorv::SignInReset
