#pragma once
#include <string>
#include <vector>

namespace mk {

struct FontFiles {
    std::string regular;  // DejaVu Sans
    std::string bold;     // DejaVu Sans Bold
};

// Debian's folder for the game's font.
std::vector<std::string> DefaultFontDirs();

// Finds DejaVu Sans and DejaVu Sans Bold in `dirs`, then through fontconfig's fc-match when
// `askFontconfig`. False with one line naming the Debian package in `error` when the regular
// face is nowhere; a missing bold face falls back to the regular one.
bool FindDejaVuFonts(FontFiles& out, std::string* error, const std::vector<std::string>& dirs = DefaultFontDirs(),
                     bool askFontconfig = true);

} // namespace mk
