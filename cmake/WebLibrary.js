// JavaScript the browser build links in: SDL's audio opens only with these two helpers there,
// and this emscripten leaves them out unless something asks for them.
mergeInto(LibraryManager.library, {
  maneken_web_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  maneken_web_helpers: function() {},

  // The canvas's pixels per css pixel, as SDL asks for its high-DPI window: the screen's own
  // ratio within a budget of pixels (a phone at ratio 3 would draw 9 times its css size under a
  // software renderer), never below 1.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var area = Math.max(1, innerWidth * innerHeight);
    var budget = 1280 * 720;
    return Math.max(1, Math.min(ratio, Math.sqrt(budget / area)));
  },
});
