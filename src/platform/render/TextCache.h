#pragma once
// Private to the engine layer: includes SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/FontLocator.h"

namespace mk {

// DejaVu text for one SDL renderer: fonts per pixel size and rendered lines as white textures
// (tinted when drawn), both kept in least-recently-used caches so a frame's labels cost a
// lookup each. With `keepSurfaces` lines stay CPU surfaces instead, for a caller that blends
// them into pixels itself. Letters DejaVu lacks come from the first fallback face that has them
// (Chinese, Japanese, Korean); a line is drawn in runs of one face each, on one baseline.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer, bool keepSurfaces = false);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Finds and loads the fonts; false with the reason (naming the missing package).
    bool Init(std::string* error);

    struct Line {
        SDL_Texture* texture = nullptr;  // both null for empty or unrenderable text
        SDL_Surface* surface = nullptr;  // ARGB8888, white with the glyphs' coverage as alpha
        int width = 0, height = 0;
        bool Drawable() const { return texture || surface; }
    };
    Line Get(std::string_view text, int pixelSize, bool bold);
    int LineSkip(int pixelSize, bool bold);
    // `line` broken at spaces into lines no wider than maxWidth (a longer word stays whole).
    const std::vector<std::string>& Wrap(std::string_view line, int pixelSize, bool bold, int maxWidth);
    // Drops every texture (the renderer lost them).
    void Clear();
    // Width in pixels of one line as drawn.
    int Width(std::string_view text, int pixelSize, bool bold);
    // The fallback faces found by Init (empty when there are none).
    const std::vector<FallbackFont>& Fallbacks() const { return fallbacks_; }
    // Leaves the fallback faces out (tests of what a machine without them shows).
    void SetFallbacks(std::vector<FallbackFont> fallbacks);

    static constexpr int kMaxLines = 384;
    static constexpr int kMaxWraps = 128;
    static constexpr int kMaxFonts = 24;
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 360;
    static constexpr int kMaxLineWidth = 4096;  // output pixels

private:
    struct Font {
        int pixelSize;
        bool bold;
        int face;  // 0 DejaVu, n the fallback n - 1
        TTF_Font* font;
    };
    // A stretch of a line drawn with one face.
    struct Run {
        int face;
        std::size_t begin, end;
    };
    struct Entry {
        std::string key;
        Line line;
    };
    struct WrapEntry {
        std::string key;
        std::vector<std::string> lines;
    };
    TTF_Font* FontFor(int pixelSize, bool bold, int face = 0);
    int RunWidth(TTF_Font* font, std::string_view text);
    // Splits `text` into runs_ by the face that has each letter.
    void SplitRuns(std::string_view text, TTF_Font* base);
    int FaceFor(std::uint32_t codePoint, TTF_Font* base);
    Line Render(std::string_view text, int pixelSize, bool bold, TTF_Font* base);
    void MakeKey(std::string_view text, int pixelSize, bool bold, int extra);

    static void Free(Line& line);

    SDL_Renderer* renderer_;
    bool keepSurfaces_;
    bool ttfStarted_ = false;
    std::vector<char> fontData_[2];
    std::vector<FallbackFont> fallbacks_;
    std::vector<TTF_Font*> probes_;  // one small font per fallback, to ask which letters it has
    std::vector<Run> runs_;
    std::list<Font> fonts_;
    std::list<Entry> lines_;
    std::unordered_map<std::string, std::list<Entry>::iterator> lineIndex_;
    std::list<WrapEntry> wraps_;
    std::unordered_map<std::string, std::list<WrapEntry>::iterator> wrapIndex_;
    std::string key_;
    std::string cText_;
    std::vector<std::string> single_;
};

} // namespace mk
