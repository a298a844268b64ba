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

// A face for the letters DejaVu lacks (Chinese, Japanese, Korean, emoji), tried letter by letter.
struct FallbackFont {
    std::string name;     // as the log line says it
    std::string regular;
    std::string bold;     // the regular file when the package has no bold
    int index = 0;        // the face inside a collection (.ttc)
};

// Debian's folders for the fallback fonts.
std::vector<std::string> DefaultFallbackDirs();

// The fallback faces found in `dirs`, best first: Noto Sans CJK (fonts-noto-cjk), then the
// lighter WenQuanYi Micro Hei (fonts-wqy-microhei) and Droid Sans Fallback (fonts-droid-fallback);
// then Symbola (fonts-symbola) for emoji.
inline constexpr const char* kEmojiFontName = "Symbola";
std::vector<FallbackFont> FindFallbackFonts(const std::vector<std::string>& dirs = DefaultFallbackDirs());

} // namespace mk
