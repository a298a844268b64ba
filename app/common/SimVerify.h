#pragma once

namespace mk {

struct SimOptions;

// `maneken-sim --verify FILE...`: each replay run again on the level file it names (found in
// the level set of the options), one line per file on standard output. True when every one
// verified.
bool VerifyReplayFiles(const SimOptions& options);

} // namespace mk
