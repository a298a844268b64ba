#include "platform/render/TextCache.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/render/FontLocator.h"

namespace mk {
namespace {

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

int ClampSize(int px) { return std::clamp(px, TextCache::kMinPixelSize, TextCache::kMaxPixelSize); }

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, bool keepSurfaces) : renderer_(renderer), keepSurfaces_(keepSurfaces) {}

void TextCache::Free(Line& line) {
    if (line.texture) SDL_DestroyTexture(line.texture);
    if (line.surface) SDL_FreeSurface(line.surface);
    line = {};
}

TextCache::~TextCache() {
    Clear();
    for (Font& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Init(std::string* error) {
    FontFiles files;
    if (!FindDejaVuFonts(files, error)) return false;
    if (!ReadFile(files.regular, fontData_[0]) || !ReadFile(files.bold, fontData_[1])) {
        if (error) *error = "cannot read the font " + files.regular + " (reinstall the Debian package fonts-dejavu-core)";
        return false;
    }
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start the text renderer: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    if (!FontFor(24, false)) {
        if (error) *error = "cannot open the font " + files.regular + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::FontFor(int pixelSize, bool bold) {
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->pixelSize == pixelSize && it->bold == bold) {
            fonts_.splice(fonts_.begin(), fonts_, it);
            return it->font;
        }
    const std::vector<char>& data = fontData_[bold ? 1 : 0];
    if (data.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.push_front({pixelSize, bold, font});
    while (static_cast<int>(fonts_.size()) > kMaxFonts) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return font;
}

void TextCache::MakeKey(std::string_view text, int pixelSize, bool bold, int extra) {
    key_.clear();
    AppendNumber(key_, pixelSize);
    key_.push_back(bold ? 'b' : 'r');
    AppendNumber(key_, extra);
    key_.push_back('\x1f');
    key_.append(text);
}

TextCache::Line TextCache::Get(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {};
    pixelSize = ClampSize(pixelSize);
    MakeKey(text, pixelSize, bold, 0);
    if (auto found = lineIndex_.find(key_); found != lineIndex_.end()) {
        lines_.splice(lines_.begin(), lines_, found->second);
        return found->second->line;
    }
    Line line;
    if (TTF_Font* font = FontFor(pixelSize, bold)) {
        cText_.assign(text);  // SDL_ttf wants a terminated string
        // A line far wider than any screen keeps only what fits, rather than a giant texture.
        int extent = 0, fitting = 0;
        if (TTF_MeasureUTF8(font, cText_.c_str(), kMaxLineWidth, &extent, &fitting) == 0 && fitting >= 0) {
            std::size_t cut = 0;
            for (int n = 0; cut < cText_.size(); ++cut)
                if ((static_cast<unsigned char>(cText_[cut]) & 0xC0u) != 0x80u && n++ == fitting) break;
            cText_.resize(cut);
        }
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, cText_.c_str(), SDL_Color{255, 255, 255, 255})) {
            if (keepSurfaces_) {
                line.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            } else {
                line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
            }
            if (line.Drawable()) {
                line.width = surface->w;
                line.height = surface->h;
            }
            SDL_FreeSurface(surface);
        }
    }
    // Failures are cached too, so a bad label does not retry every frame.
    lines_.push_front({key_, line});
    lineIndex_[key_] = lines_.begin();
    while (static_cast<int>(lines_.size()) > kMaxLines) {
        Free(lines_.back().line);
        lineIndex_.erase(lines_.back().key);
        lines_.pop_back();
    }
    return line;
}

int TextCache::LineSkip(int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    TTF_Font* font = FontFor(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

int TextCache::Width(TTF_Font* font, std::string_view text) {
    cText_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, cText_.c_str(), &w, &h) != 0) return 0;
    return w;
}

const std::vector<std::string>& TextCache::Wrap(std::string_view line, int pixelSize, bool bold, int maxWidth) {
    pixelSize = ClampSize(pixelSize);
    MakeKey(line, pixelSize, bold, maxWidth);
    if (auto found = wrapIndex_.find(key_); found != wrapIndex_.end()) {
        wraps_.splice(wraps_.begin(), wraps_, found->second);
        return found->second->lines;
    }
    std::vector<std::string> out;
    if (TTF_Font* font = FontFor(pixelSize, bold)) {
        std::string current;
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string_view::npos) end = line.size();
            const std::string_view word = line.substr(start, end - start);
            if (!word.empty()) {
                std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
                if (current.empty() || Width(font, candidate) <= maxWidth) {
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

void TextCache::Clear() {
    for (Entry& e : lines_) Free(e.line);
    lines_.clear();
    lineIndex_.clear();
}

} // namespace mk


