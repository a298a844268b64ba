#pragma once

namespace mk {

// What the game's window asks of the page around it in a browser (web/page.js); nothing on
// the desktop. Rectangles are in css pixels, the window's own units there.
namespace web_page {

// Shows the page's hidden text box over a focused field (a phone's keyboard opens for it), or
// hides it. What the box receives comes back as SDL text, editing and key events.
void TextInput(bool on, int x, int y, int w, int h);

// Fullscreen in a browser is the page's: asked for the whole page (its own controls stay on
// it), granted only soon after a player's touch or key, left by the browser on its own.
// While an ask is under way the state reads as asked.
bool IsFullscreen();
void SetFullscreen(bool on);

} // namespace web_page
} // namespace mk
