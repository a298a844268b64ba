// The page around the game: the loading bar, the data folder kept in IndexedDB, touch, sound,
// typing, the fullscreen control and the notices at the top. The game knows only the few
// calls it makes into this page (Module.persist, Module.textInput) and the ones it exports.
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

// ---------------------------------------------------------------- notices

// One line each at the top of the screen, by topic; a button when there is something to do.
const notices = document.getElementById('notices');
function say(topic, text, button) {
  let line = notices.querySelector(`[data-topic="${topic}"]`);
  if (!line) {
    line = document.createElement('div');
    line.dataset.topic = topic;
    notices.appendChild(line);
  }
  line.textContent = text;
  if (button) {
    const b = document.createElement('button');
    b.textContent = button.label;
    b.addEventListener('click', button.run);
    line.appendChild(b);
  }
}
function unsay(topic) {
  const line = notices.querySelector(`[data-topic="${topic}"]`);
  if (line) line.remove();
}

// ---------------------------------------------------------------- kept progress

// One tab at a time keeps progress: two tabs writing their own copies would undo each other's
// coins. Without the Web Locks API every tab writes, as before it.
let owner = true;
function takeProgress(then) {
  if (!navigator.locks) { then(); return; }
  navigator.locks.request('maneken-progress', { ifAvailable: true }, (lock) => {
    if (lock) {
      then();
      return new Promise(() => {});  // held for as long as the page lives
    }
    owner = false;
    say('tab', 'The game is open in another tab: progress made in this tab is not kept.');
    navigator.locks.request('maneken-progress', () => {
      say('tab', 'The other tab is closed.', { label: 'Play here', run: () => location.reload() });
      return new Promise(() => {});
    });
    then();
    return undefined;
  });
}

function why(err) {
  const name = err && (err.name || (err.target && err.target.error && err.target.error.name));
  if (name === 'QuotaExceededError') return 'the browser\'s storage is full';
  return 'the browser does not let the page keep it' + (name ? ` (${name})` : '');
}

// IndexedDB syncs must not overlap: one at a time, and one more if a write came meanwhile. A
// failed one is said on screen and tried again, later and later, until one goes through.
let syncing = false, again = false, retryIn = 0, retry = null, unread = false;
function persist() {
  if (!owner || unread) return;
  if (syncing || retry) { again = true; return; }
  syncing = true;
  again = false;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) {
      retryIn = Math.min(retryIn ? retryIn * 2 : 1000, 30000);
      say('save', `Progress is not saved: ${why(err)}. Trying again…`);
      retry = setTimeout(() => { retry = null; persist(); }, retryIn);
      return;
    }
    retryIn = 0;
    unsay('save');
    askToKeepAfterAWin();
    if (again) persist();
  });
}

// After the first win there is something to lose: ask the browser not to clear it on its own.
let asked = false;
function askToKeepAfterAWin() {
  if (asked || !navigator.storage || !navigator.storage.persist) return;
  let level = 1;
  try { level = JSON.parse(FS.readFile(dataDir + '/prefs.json', { encoding: 'utf8' })).CurLevel || 1; } catch { return; }
  if (level < 2) return;
  asked = true;
  navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
}

// Kept progress is read before the game starts, a few tries over a few seconds. When it cannot
// be read the game starts fresh and writes nothing, so the kept copy is not replaced by it.
function readKept(triesLeft, done) {
  FS.syncfs(true, (err) => {
    if (!err) { done(); return; }
    if (triesLeft > 0) { setTimeout(() => readKept(triesLeft - 1, done), 1000); return; }
    unread = true;
    say('save', `Saved progress cannot be read: ${why(err)}. This visit is not kept.`,
        { label: 'Try again', run: () => location.reload() });
    done();
  });
}

// ---------------------------------------------------------------- the game

var Module = {
  canvas,
  arguments: args,
  persist,
  // The game asks for the on-screen keyboard while a text field has focus (rect: css px).
  textInput: (on, x, y, w, h) => typing.show(on, x, y, w, h),
  preRun: [() => {
    if (script !== null) FS.writeFile('/tmp/page-script.txt', script);
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('idbfs');
    takeProgress(() => readKept(2, () => removeRunDependency('idbfs')));
  }],
  print: (text) => console.log(text),
  // The game's information lines are not errors; everything else on standard error may be.
  printErr: (text) => (text.startsWith('[info]') ? console.log : console.error)(text),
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

// Text, keys and the back button handed to the game as the events SDL would give it.
function send(kind, text = '') {
  if (Module.calledRun && Module.ccall) Module.ccall('mk_web_input', null, ['number', 'string'], [kind, text]);
}
const inputKind = { text: 0, composition: 1, backspace: 2, back: 3 };

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') persist();
});
window.addEventListener('error', (e) => { status.textContent = 'The game could not start: ' + e.message; });

// ---------------------------------------------------------------- touch, sound, back

// No scrolling, zooming or text selection under a finger on the play field; the page's own
// controls take their taps as usual.
for (const type of ['touchstart', 'touchmove', 'touchend'])
  canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
for (const type of ['gesturestart', 'dblclick'])
  document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

// Browsers start sound only on a real activation (touchend, pointerup, a key; touchstart is
// none), so SDL's context is woken on each until it runs.
let backTrap = false;
function activated() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  // A phone's back button acts as the game's back key; the entry it steps back over is added
  // once the player has touched the page (browsers skip entries added before that).
  if (!backTrap) {
    backTrap = true;
    history.pushState({ maneken: true }, '');
  }
}
for (const type of ['touchend', 'pointerup', 'keydown', 'mousedown'])
  document.addEventListener(type, activated, { capture: true, passive: true });
window.addEventListener('popstate', () => {
  send(inputKind.back);
  history.pushState({ maneken: true }, '');
});

// ---------------------------------------------------------------- fullscreen

const full = document.getElementById('full');
full.addEventListener('click', () => {
  const root = document.documentElement;
  if (document.fullscreenElement) { document.exitFullscreen().catch(() => {}); return; }
  const ask = root.requestFullscreen || root.webkitRequestFullscreen;
  if (ask) Promise.resolve(ask.call(root, { navigationUI: 'hide' })).catch(() => {});
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
});

// ---------------------------------------------------------------- typing

// A real, hidden text box over the focused field while the game wants text: it brings up a
// phone's keyboard and takes input methods and paste. What it receives goes to the game as text
// events; it keeps one space so a keyboard's backspace always has something to delete.
const typing = (() => {
  const box = document.getElementById('typing');
  const rest = ' ';
  let composing = false;
  const reset = () => { box.value = rest; box.setSelectionRange(1, 1); };
  box.addEventListener('keypress', (e) => e.stopPropagation());  // its text comes as input events
  box.addEventListener('compositionstart', () => { composing = true; });
  box.addEventListener('compositionupdate', (e) => send(inputKind.composition, e.data || ''));
  box.addEventListener('compositionend', (e) => {
    composing = false;
    send(inputKind.composition, '');
    if (e.data) send(inputKind.text, e.data);
    reset();
  });
  box.addEventListener('paste', (e) => {
    e.preventDefault();
    send(inputKind.text, (e.clipboardData && e.clipboardData.getData('text')) || '');
  });
  box.addEventListener('input', (e) => {
    if (composing || e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') send(inputKind.backspace);
    else if (e.data) send(inputKind.text, e.data);
    reset();
  });
  return {
    show(on, x, y, w, h) {
      if (!on) {
        box.style.display = 'none';
        if (document.activeElement === box) { box.blur(); canvas.focus(); }
        return;
      }
      Object.assign(box.style, { display: 'block', left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
      reset();
      box.focus({ preventScroll: true });
    },
  };
})();

// ---------------------------------------------------------------- updates

// A new build is offered once all of its files are in (sw.js), and taken on the player's word.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  let taking = false;
  const offer = (worker) => say('update', '', {
    label: 'new version - reload',
    run: () => { taking = true; persist(); worker.postMessage('take over'); },
  });
  navigator.serviceWorker.addEventListener('controllerchange', () => { if (taking) location.reload(); });
  navigator.serviceWorker.register('sw.js').then((reg) => {
    if (reg.waiting && navigator.serviceWorker.controller) offer(reg.waiting);
    reg.addEventListener('updatefound', () => {
      const worker = reg.installing;
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
      });
    });
  }).catch(() => {});
}
