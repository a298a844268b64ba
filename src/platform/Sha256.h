#pragma once
#include <string>
#include <string_view>

namespace mk {

// SHA-256 of `data` as 64 lower-case hex digits: names the exact bytes of a level file a race
// was run on.
std::string Sha256Hex(std::string_view data);

} // namespace mk
