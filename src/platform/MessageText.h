#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mk {

// Text from outside the game (a file, a script, a command line) made fit for one message
// line: control bytes written as \xNN, the rest cut after `maxChars` characters with "...".
std::string Escaped(std::string_view text, std::size_t maxChars);
// The same in double quotes, with " and \ escaped too, cut after 60 characters.
std::string Quoted(std::string_view text);

} // namespace mk
