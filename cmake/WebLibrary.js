// JavaScript the browser build links in: SDL's audio opens only with these two helpers there,
// and this emscripten leaves them out unless something asks for them.
mergeInto(LibraryManager.library, {
  maneken_web_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  maneken_web_helpers: function() {},
});
