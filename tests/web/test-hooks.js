// Loaded only by the browser test's copy of the page (before page.js): the game's options from
// the address (?arg=--seed&arg=7) and a script of the headless language (?script=...).
'use strict';
(() => {
  const query = new URLSearchParams(location.search);
  self.manekenTestHooks = { args: query.getAll('arg'), script: query.get('script') };
})();
