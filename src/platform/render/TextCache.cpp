/*
 * Turns text into drawable lines with SDL_ttf, and measures and wraps text with the same fonts.
 * Init must succeed first: it loads the font files that FontFor opens at each size. Get looks a
 * line up by key and on a miss has Render split it into runs by face, draw each run and join them.
 * Width splits text the same way, and Wrap breaks lines by calling Width. The methods share the
 * scratch members key_, runs_ and cText_, so a cache serves one thread at a time.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/Log.h"
#include "platform/ui/InputField.h"

namespace mk {
namespace {

// Opening at the end makes tellg return the file's size. An empty file or one over 1 GiB is
// refused, which also keeps the size within the int that FontFor passes to SDL.
bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > (std::streamoff{1} << 30)) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}

// Sizes are clamped before a key is made, so requests for 360 and 500 pixels share one entry.
int ClampSize(int px) { return std::clamp(px, TextCache::kMinPixelSize, TextCache::kMaxPixelSize); }

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, bool keepSurfaces) : renderer_(renderer), keepSurfaces_(keepSurfaces) {}

// Resetting the line to nulls makes a second call on it do nothing.
void TextCache::Free(Line& line) {
    if (line.texture) SDL_DestroyTexture(line.texture);
    if (line.surface) SDL_FreeSurface(line.surface);
    line = {};
}

// Textures and fonts go before TTF_Quit, as a font cannot be closed once the library has shut
// down. The memory that the DejaVu fonts read from is a member, so it is released after this body.
TextCache::~TextCache() {
    Clear();
    for (Font& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    for (TTF_Font* probe : probes_)
        if (probe) TTF_CloseFont(probe);
    probes_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Init(std::string* error) {
    FontFiles files;
    if (!FindDejaVuFonts(files, error)) return false;
    if (!ReadFile(files.regular, fontData_[0]) || !ReadFile(files.bold, fontData_[1])) {
        if (error) *error = "cannot read the font " + files.regular + " (reinstall the Debian package fonts-dejavu-core)";
        return false;
    }
    // TTF_Init counts its calls. The flag keeps this object to a single one, matched by the
    // TTF_Quit in the destructor, even if Init runs again after a failure.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start the text renderer: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    // A trial opening, so that an unusable font file is reported here instead of showing up later
    // as missing text.
    if (!FontFor(24, false)) {
        if (error) *error = "cannot open the font " + files.regular + ": " + TTF_GetError();
        return false;
    }
    SetFallbacks(FindFallbackFonts());
    static bool told = false;  // one line a run, however many renderers start
    if (!told) {
        told = true;
        if (fallbacks_.empty())
            Log::Info("text: no font for Chinese, Japanese and Korean letters (install the Debian package fonts-noto-cjk); they draw as boxes");
        else
            Log::Info("text: letters DejaVu lacks come from " + fallbacks_.front().name + " (" + fallbacks_.front().regular + ")");
    }
    return true;
}

// Drops what depends on the old faces: rendered lines, fallback fonts, probes and wraps, whose
// breaks rest on measured widths. DejaVu fonts are face 0 and stay open.
void TextCache::SetFallbacks(std::vector<FallbackFont> fallbacks) {
    Clear();
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->face != 0) {
            TTF_CloseFont(it->font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    for (TTF_Font* probe : probes_)
        if (probe) TTF_CloseFont(probe);
    fallbacks_ = std::move(fallbacks);
    // One slot for each fallback, at the same index; FaceFor opens a probe when it first needs it.
    probes_.assign(fallbacks_.size(), nullptr);
    wraps_.clear();
    wrapIndex_.clear();
}

// Finds or opens a font, most recently used first. The cache owns the result, and a later call
// that opens another font may close it, so fetch it anew for each task instead of storing it.
TTF_Font* TextCache::FontFor(int pixelSize, bool bold, int face) {
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->pixelSize == pixelSize && it->bold == bold && it->face == face) {
            fonts_.splice(fonts_.begin(), fonts_, it);
            return it->font;
        }
    TTF_Font* font = nullptr;
    if (face == 0) {
        const std::vector<char>& data = fontData_[bold ? 1 : 0];
        if (data.empty()) return nullptr;
        // SDL reads straight from fontData_ without copying, so that buffer must stay in place
        // while the font is open. The 1 in the next call hands the stream to SDL_ttf, which closes
        // it.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    } else if (face - 1 < static_cast<int>(fallbacks_.size())) {
        // Fallback files are large collections: read from disk as needed, not held in memory.
        const FallbackFont& f = fallbacks_[static_cast<std::size_t>(face - 1)];
        font = TTF_OpenFontIndex((bold ? f.bold : f.regular).c_str(), pixelSize, f.index);
    }
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.push_front({pixelSize, bold, face, font});
    while (static_cast<int>(fonts_.size()) > kMaxFonts) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return font;
}

// Returns 0 for DejaVu or i + 1 for fallback i, the numbering that FontFor expects. ASCII skips
// the glyph lookup.
int TextCache::FaceFor(std::uint32_t codePoint, TTF_Font* base) {
    if (codePoint < 0x80 || TTF_GlyphIsProvided32(base, codePoint)) return 0;
    for (std::size_t i = 0; i < fallbacks_.size(); ++i) {
        if (!probes_[i]) {
            // Which letters a font has does not depend on its size, so one small regular probe
            // answers for every size and for bold. One that fails to open stays null and is tried
            // again next time.
            probes_[i] = TTF_OpenFontIndex(fallbacks_[i].regular.c_str(), 16, fallbacks_[i].index);
            if (!probes_[i]) continue;
        }
        if (TTF_GlyphIsProvided32(probes_[i], codePoint)) return static_cast<int>(i) + 1;
    }
    return 0;  // nobody has it: DejaVu's box
}

// Offsets are in bytes. For "ab", two Chinese letters of three bytes each, a space and "c", with
// the letters from face 1, the runs are 0–2 in face 0, 2–9 in face 1 with the space, and 9–10 in
// face 0. runs_ holds only the latest split, so walk it to the end before splitting again.
void TextCache::SplitRuns(std::string_view text, TTF_Font* base) {
    runs_.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t begin = i;
        const std::uint32_t cp = Utf8::Next(text, i);
        int face = FaceFor(cp, base);
        // Spaces and marks DejaVu has stay with the run they are in.
        if (face == 0 && !runs_.empty() && (cp == ' ' || (cp >= 0x300 && cp < 0x370))) face = runs_.back().face;
        if (!runs_.empty() && runs_.back().face == face)
            runs_.back().end = i;
        else
            runs_.push_back({face, begin, i});
    }
}

// For "Hi" at 24 pixels, bold, with extra 300, the key is 24b300, the separator, then Hi. The
// separator keeps a text that starts with a digit from running into the number.
void TextCache::MakeKey(std::string_view text, int pixelSize, bool bold, int extra) {
    key_.clear();
    AppendNumber(key_, pixelSize);
    key_.push_back(bold ? 'b' : 'r');
    AppendNumber(key_, extra);
    key_.push_back('\x1f');
    key_.append(text);
}

// The returned Line is a copy of pointers that the cache still owns. They hold until the entry is
// evicted or Clear runs, so draw with them at once and never free them.
TextCache::Line TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {};
    pixelSize = ClampSize(pixelSize);
    MakeKey(text, pixelSize, bold, 0);
    if (auto found = lineIndex_.find(key_); found != lineIndex_.end()) {
        // Splicing moves the list node without copying it, so the iterators kept in lineIndex_
        // stay valid.
        lines_.splice(lines_.begin(), lines_, found->second);
        return found->second->line;
    }
    Line line;
    if (TTF_Font* font = FontFor(pixelSize, bold)) line = Render(text, pixelSize, bold, font);
    // Failures are cached too, so a bad label does not retry every frame.
    lines_.push_front({key_, line});
    lineIndex_[key_] = lines_.begin();
    while (static_cast<int>(lines_.size()) > kMaxLines) {
        Free(lines_.back().line);
        // The index entry goes first, because its key is read from the list node that pop_back
        // destroys.
        lineIndex_.erase(lines_.back().key);
        lines_.pop_back();
    }
    return line;
}

TextCache::Line TextCache::Render(std::string_view text, int pixelSize, bool bold, TTF_Font* base) {
    SplitRuns(text, base);
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : runs_) {
        if (width >= kMaxLineWidth) break;
        TTF_Font* font = run.face == 0 ? base : FontFor(pixelSize, bold, run.face);
        if (!font) font = base;
        cText_.assign(text.substr(run.begin, run.end - run.begin));  // SDL_ttf wants a terminated string
        // A line far wider than any screen keeps only what fits, rather than a giant texture.
        int extent = 0, fitting = 0;
        // SDL_ttf reports how many characters fit, not bytes. The loop counts the bytes that start
        // a UTF-8 character and stops at the first one that does not fit: with room for 2 of
        // "aéb", it stops at byte 3 and keeps "aé". If measuring fails, the run stays whole.
        if (TTF_MeasureUTF8(font, cText_.c_str(), kMaxLineWidth - width, &extent, &fitting) == 0 && fitting >= 0) {
            std::size_t cut = 0;
            for (int n = 0; cut < cText_.size(); ++cut)
                if ((static_cast<unsigned char>(cText_[cut]) & 0xC0u) != 0x80u && n++ == fitting) break;
            cText_.resize(cut);
        }
        if (cText_.empty()) break;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, cText_.c_str(), SDL_Color{255, 255, 255, 255});
        // A run that cannot be rendered is left out, and the rest of the line still appears.
        if (!surface) continue;
        pieces.push_back({surface, TTF_FontAscent(font)});
        width += surface->w;
        // Taking the tallest ascent and the deepest descent lets every run share a baseline. With
        // ascents of 20 and 24 and surface heights of 26 and 30, the line is 24 + 6 = 30 high and
        // the first run starts 4 pixels down.
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, surface->h - TTF_FontAscent(font));
    }
    SDL_Surface* whole = nullptr;
    if (pieces.size() == 1) {
        // A single run needs no joining: its surface becomes the whole line and is freed below
        // like a joined one.
        whole = pieces[0].surface;
    } else if (!pieces.empty()) {
        // One surface for the line, each run on the common baseline.
        whole = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, ascent + descent), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
        int x = 0;
        for (Piece& piece : pieces) {
            if (whole) {
                // Copying without blending keeps the letters white with their coverage in alpha;
                // blending onto the empty surface would darken their soft edges.
                SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
                SDL_Rect to{x, ascent - piece.ascent, piece.surface->w, piece.surface->h};
                SDL_BlitSurface(piece.surface, nullptr, whole, &to);
            }
            x += piece.surface->w;
            // Freed even when the joined surface could not be created, since nothing else holds
            // the pieces.
            SDL_FreeSurface(piece.surface);
        }
    }
    Line line;
    if (!whole) return line;
    if (keepSurfaces_) {
        // Conversion makes a new surface, so `whole` is freed below in both modes.
        line.surface = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
    } else {
        line.texture = SDL_CreateTextureFromSurface(renderer_, whole);
        if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    if (line.Drawable()) {
        line.width = whole->w;
        line.height = whole->h;
    }
    SDL_FreeSurface(whole);
    return line;
}

int TextCache::LineSkip(int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    TTF_Font* font = FontFor(pixelSize, bold);
    // Without a font the pixel size stands in, so that rows of text still advance.
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

int TextCache::RunWidth(TTF_Font* font, std::string_view text) {
    cText_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, cText_.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Adds up the runs, each measured in the face that Render would pick for it. The cut at
// kMaxLineWidth is not applied here.
int TextCache::Width(std::string_view text, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    TTF_Font* base = FontFor(pixelSize, bold);
    if (!base) return 0;
    SplitRuns(text, base);
    int width = 0;
    for (const Run& run : runs_) {
        TTF_Font* font = run.face == 0 ? base : FontFor(pixelSize, bold, run.face);
        width += RunWidth(font ? font : base, text.substr(run.begin, run.end - run.begin));
    }
    return width;
}

// Fills each line greedily: if "aa bb" measures 90 and "aa bb cc" 140, a maxWidth of 100 gives "aa
// bb" and "cc". Runs of spaces shrink to one, and a blank line gives no lines at all. The
// reference holds until its entry is evicted or SetFallbacks runs.
const std::vector<std::string>& TextCache::Wrap(std::string_view line, int pixelSize, bool bold, int maxWidth) {
    pixelSize = ClampSize(pixelSize);
    MakeKey(line, pixelSize, bold, maxWidth);
    if (auto found = wrapIndex_.find(key_); found != wrapIndex_.end()) {
        wraps_.splice(wraps_.begin(), wraps_, found->second);
        return found->second->lines;
    }
    std::vector<std::string> out;
    if (FontFor(pixelSize, bold)) {
        std::string current;
        std::size_t start = 0;
        // After the last word `start` becomes size + 1, which ends the loop. After a trailing
        // space it equals the size, where one more pass finds an empty word and skips it.
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string_view::npos) end = line.size();
            const std::string_view word = line.substr(start, end - start);
            if (!word.empty()) {
                std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
                if (current.empty() || Width(candidate, pixelSize, bold) <= maxWidth) {
                    current = std::move(candidate);
                } else {
                    out.push_back(std::move(current));
                    current = std::string(word);
                }
            }
            start = end + 1;
        }
        if (!current.empty()) out.push_back(std::move(current));
    } else {
        out.emplace_back(line);
    }
    const std::string key = key_;
    wraps_.push_front({key, std::move(out)});
    wrapIndex_[key] = wraps_.begin();
    while (static_cast<int>(wraps_.size()) > kMaxWraps) {
        wrapIndex_.erase(wraps_.back().key);
        wraps_.pop_back();
    }
    return wraps_.front().lines;
}

// Frees only the rendered lines, and every Line handed out earlier dangles afterwards. Fonts and
// wraps hold nothing of the renderer's, so they stay.
void TextCache::Clear() {
    for (Entry& e : lines_) Free(e.line);
    lines_.clear();
    lineIndex_.clear();
}

} // namespace mk


