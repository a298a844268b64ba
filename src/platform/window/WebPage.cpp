/*
 * Links the game with the page around it in a browser build. Calls going out run JavaScript that
 * places the page's text box or asks for fullscreen. What the page sends back enters through
 * mk_web_input and is pushed on SDL's queue as text, composition and key events, so the window's
 * loop handles it like a desktop's. In other builds the namespace's functions do nothing and
 * fullscreen reads as false.
 */
#include "platform/window/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>

EM_JS(void, mk_web_text_input, (int on, int x, int y, int w, int h), {
    if (Module.textInput) Module.textInput(!!on, x, y, w, h);
});

// fullscreenWanted is defined only while a request is pending; otherwise the document's own
// fullscreen element answers.
EM_JS(int, mk_web_is_fullscreen, (), {
    if (Module.fullscreenWanted !== undefined) return Module.fullscreenWanted ? 1 : 0;
    return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0;
});

EM_JS(void, mk_web_set_fullscreen, (int on), {
    var d = document, root = d.documentElement;
    var now = !!(d.fullscreenElement || d.webkitFullscreenElement);
    if (!!on === now) return;
    var ask = on ? (root.requestFullscreen || root.webkitRequestFullscreen)
                 : (d.exitFullscreen || d.webkitExitFullscreen);
    // Without a recent touch or key the browser refuses; asking would only log its refusal.
    if (!ask || (on && navigator.userActivation && !navigator.userActivation.isActive)) return;
    Module.fullscreenWanted = !!on;
    Promise.resolve(ask.call(on ? root : d)).catch(function() {}).then(function() {
        // Reached after success and refusal alike, because the catch comes first. Left set, the
        // flag would freeze what mk_web_is_fullscreen answers.
        Module.fullscreenWanted = undefined;
    });
});

namespace {

// The longest start of `text` within `room` bytes that ends between two characters.
std::size_t CutAt(std::string_view text, std::size_t room) {
    // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte left out is one, the cut
    // moves back: with room 31 and a three-byte character starting at byte 30, n goes from 31 to
    // 30.
    std::size_t n = std::min(text.size(), room);
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

void PushText(std::string_view text) {
    // SDL's text events hold 31 bytes; longer text goes in pieces cut between characters.
    while (!text.empty()) {
        const std::size_t n = CutAt(text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        // Going on with 0 would remove nothing and loop forever.
        if (n == 0) return;  // not UTF-8
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and n is at most one less than the array, so the text stays
        // terminated.
        std::memcpy(e.text.text, text.data(), n);
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    }
}

void PushComposition(std::string_view text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    // An editing event stands for the whole composition, so long text is cut to one event; pieces
    // would replace one another.
    std::memcpy(e.edit.text, text.data(), CutAt(text, SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1));
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, SDL_Scancode code) {
    // The page reports a finished stroke, so the press and its release are both pushed.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

} // namespace

// Called by the page (kinds as in page.js: text, composition, backspace, back).
extern "C" EMSCRIPTEN_KEEPALIVE void mk_web_input(int kind, const char* text) {
    // Null reads as empty text: kind 0 then pushes nothing, while kind 1 still pushes an empty
    // composition.
    const std::string_view t = text ? std::string_view(text) : std::string_view();
    switch (kind) {
        case 0: PushText(t); break;
        case 1: PushComposition(t); break;
        case 2: PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); break;
        case 3: PushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK); break;
        default: break;
    }
}
#endif

namespace mk::web_page {

#ifdef __EMSCRIPTEN__
void TextInput(bool on, int x, int y, int w, int h) { mk_web_text_input(on ? 1 : 0, x, y, w, h); }
bool IsFullscreen() { return mk_web_is_fullscreen() != 0; }
void SetFullscreen(bool on) { mk_web_set_fullscreen(on ? 1 : 0); }
#else
void TextInput(bool, int, int, int, int) {}
bool IsFullscreen() { return false; }
void SetFullscreen(bool) {}
#endif

} // namespace mk::web_page
