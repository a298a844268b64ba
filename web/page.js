// The page around the game: the loading bar, the data folder kept in IndexedDB, touch and
// the fullscreen control. The game itself knows nothing of this file.
'use strict';

// The desktop's default data folder, so the game's own lookup finds it unchanged.
const dataDir = '/home/web_user/.local/share/maneken';
const canvas = document.getElementById('canvas');
const bar = document.querySelector('#bar > div');
const status = document.getElementById('status');

// The page players get takes nothing from its address: a link must not play someone's game.
// Only the browser test's own page (tests/web/test-hooks.js, served by the test, never built
// into the site) hands the game options and a script of the headless language.
const hooks = self.manekenTestHooks || { args: [], script: null };
const args = hooks.args.slice();
const script = hooks.script;
if (script !== null) args.push('--script', '/tmp/page-script.txt');

let syncing = false, again = false;
function persist() {
  // IndexedDB syncs must not overlap: one at a time, and one more if a write came meanwhile.
  if (syncing) { again = true; return; }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.error('maneken: cannot keep progress: ' + err);
    if (again) { again = false; persist(); }
  });
}

var Module = {
  canvas,
  arguments: args,
  persist,
  preRun: [() => {
    if (script !== null) FS.writeFile('/tmp/page-script.txt', script);
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('idbfs');
    FS.syncfs(true, (err) => {
      if (err) console.error('maneken: cannot read kept progress: ' + err);
      removeRunDependency('idbfs');
    });
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  setStatus: (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    if (text) status.textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
  },
  onRuntimeInitialized: () => {
    document.getElementById('loading').style.display = 'none';
    canvas.focus();
  },
};

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') persist();
});
window.addEventListener('error', (e) => { status.textContent = 'The game could not start: ' + e.message; });

// No scrolling, zooming or text selection under a finger.
for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
  document.addEventListener(type, (e) => { if (e.target === canvas || type !== 'touchstart') e.preventDefault(); },
                            { passive: false });

document.getElementById('full').addEventListener('click', () => {
  const root = document.documentElement;
  (root.requestFullscreen || root.webkitRequestFullscreen || (() => {})).call(root);
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
});

if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch(() => {});
