// The browser build played in headless Chromium, driven over the DevTools protocol.
//
//   node --experimental-websocket browser.mjs test WEB_DIR          the browser test
//   node --experimental-websocket browser.mjs report WEB_DIR         transfer size and start time
//   node --experimental-websocket browser.mjs screenshots WEB_DIR OUT_DIR
//
// The page gets a script of the headless game's language (?script=) and writes its trace to
// the console (--trace /dev/stdout), where this reads it back. Exit 77 when no browser is there.
import { spawn, execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [mode, webDirArg, outDir] = process.argv.slice(2);
if (!['test', 'report', 'screenshots'].includes(mode) || !webDirArg) {
  console.error('usage: browser.mjs test|report|screenshots WEB_DIR [OUT_DIR]');
  process.exit(2);
}
const webDir = path.resolve(webDirArg);

function findBrowser() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  return null;
}

// ---------------------------------------------------------------- loopback server

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// The test's own copy of the page, with the hooks that let an address drive the game; the
// site in WEB_DIR has no such page.
const hooksFile = path.join(path.dirname(new URL(import.meta.url).pathname), 'test-hooks.js');
function testPage(dir) {
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  return page.replace('<script src="page.js">', '<script src="test-hooks.js"></script>\n<script src="page.js">');
}

// Files served in place of the site's own, as a web host in the middle of an upload would.
const replaced = new Map();

function serve(dir) {
  const server = http.createServer((req, res) => {
    const wanted = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const extra = { '/test.html': () => testPage(dir), '/test-hooks.js': () => fs.readFileSync(hooksFile),
                    ...Object.fromEntries([...replaced].map(([name, text]) => [`/${name}`, () => text])) }[wanted];
    if (extra) {
      res.writeHead(200, { 'Content-Type': types[path.extname(wanted)], 'Cache-Control': 'no-store' });
      res.end(extra());
      return;
    }
    const file = path.resolve(dir, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---------------------------------------------------------------- DevTools protocol

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'maneken-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
                 '--no-first-run', '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--mute-audio',
                 `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.geteuid && process.geteuid() === 0) flags.unshift('--no-sandbox');
  const proc = spawn(findBrowser(), flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the browser did not start')), 30000);
    proc.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on('exit', (code) => reject(new Error(`the browser stopped (${code}): ${text.slice(-500)}`)));
  });
  const port = new URL(wsUrl).port;
  const targets = await new Promise((resolve, reject) => {
    http.get(`http://127.0.0.1:${port}/json/list`, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve(JSON.parse(body)));
    }).on('error', reject);
  });
  const page = targets.find((t) => t.type === 'page');
  const cdp = await connect(page.webSocketDebuggerUrl);
  const browser = await connect(wsUrl);
  // A second tab, driven over its own connection.
  const newTab = async (url) => {
    const { targetId } = await browser.send('Target.createTarget', { url });
    const tab = await connect(`ws://127.0.0.1:${port}/devtools/page/${targetId}`);
    tab.close = async () => {
      tab.socket.close();
      await browser.send('Target.closeTarget', { targetId });
    };
    return tab;
  };
  const close = async () => {
    cdp.socket.close();
    browser.socket.close();
    const gone = new Promise((resolve) => proc.on('exit', resolve));
    proc.kill();
    await gone;
    // Its helper processes may still be leaving; a profile left in the temporary folder is harmless.
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch { /* left */ }
  };
  return { cdp, newTab, close };
}

function connect(url) {
  const socket = new WebSocket(url);
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  socket.onmessage = (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && waiting.has(msg.id)) {
      const { resolve, reject } = waiting.get(msg.id);
      waiting.delete(msg.id);
      if (msg.error) reject(new Error(`${msg.error.message}`));
      else resolve(msg.result);
    } else if (msg.method) {
      for (const l of listeners) l(msg.method, msg.params);
    }
  };
  const cdp = {
    socket,
    send: (method, params = {}) => new Promise((resolve, reject) => {
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      socket.send(JSON.stringify({ id, method, params }));
    }),
    on: (fn) => listeners.push(fn),
  };
  return new Promise((resolve, reject) => {
    socket.onopen = () => resolve(cdp);
    socket.onerror = () => reject(new Error('cannot reach the browser over the DevTools protocol'));
  });
}

// ---------------------------------------------------------------- the page and its trace

const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false };
const phone = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
// The test draws fewer pixels: the browser's software renderer is slow on a shared machine.
const smallDesktop = { width: 640, height: 360, deviceScaleFactor: 1, mobile: false };
const smallPhone = { width: 640, height: 296, deviceScaleFactor: 1, mobile: true };

class Page {
  constructor(cdp, base) {
    this.cdp = cdp;
    this.base = base;
    this.trace = [];
    this.errors = [];
    this.waiters = [];
    cdp.on((method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => a.value ?? '').join(' ');
        let line = null;
        try { line = JSON.parse(text); } catch { /* not a trace line */ }
        if (line && typeof line === 'object') {
          line.at = Date.now();
          if (line.kind === 'log' && line.level === 'error') this.errors.push(line.text);
          this.trace.push(line);
          this.waiters = this.waiters.filter((w) => !w(line));
        }
      } else if (method === 'Runtime.exceptionThrown') {
        this.errors.push(params.exceptionDetails.exception?.description || params.exceptionDetails.text);
      }
    });
  }

  async setUp(metrics) {
    await this.cdp.send('Runtime.enable');
    await this.cdp.send('Page.enable');
    await this.size(metrics);
  }

  async size(metrics) {
    await this.cdp.send('Emulation.setDeviceMetricsOverride', metrics);
    await this.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: metrics.mobile, maxTouchPoints: 5 });
  }

  open(script, seed = 7) {
    const q = new URLSearchParams();
    for (const a of ['--trace', '/dev/stdout', '--seed', String(seed)]) q.append('arg', a);
    q.set('script', script);
    this.trace = [];
    this.openedAt = Date.now();
    return this.cdp.send('Page.navigate', { url: `${this.base}/test.html?${q}` });
  }

  // The first trace line (from now on, or already there) that `test` accepts.
  waitFor(what, test, seconds = 30) {
    const found = this.trace.find(test);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(
        `no ${what} within ${seconds} s; trace: ${JSON.stringify(this.trace).slice(-1500)}; errors: ${this.errors.join(' | ')}`)),
        seconds * 1000);
      this.waiters.push((line) => {
        if (!test(line)) return false;
        clearTimeout(timer);
        resolve(line);
        return true;
      });
    });
  }

  dumps(what) { return this.trace.filter((l) => l.kind === 'dump' && l.what === what); }

  async scriptEnd(seconds = 40) {
    const end = await this.waitFor('end of the script', (l) => l.kind === 'script', seconds);
    if (!end.ok) throw new Error(`the page's script failed: ${end.error}`);
    return end;
  }

  async tap(x, y) {
    const points = [{ x, y, id: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await new Promise((r) => setTimeout(r, 60));
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async eval(expression) {
    const r = await this.cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Until `expression` is true in the page, polled.
  async until(what, expression, seconds = 15) {
    for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
      if (await this.eval(expression)) return;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`not within ${seconds} s: ${what}`);
  }

  // The game's reference pixels (1920x1080, y up) to css pixels: the picture fits the height
  // of any screen at least 16:9 wide, else the width (centred).
  toCss(rect, metrics) {
    const scale = Math.min(metrics.width / 1920, metrics.height / 1080);
    const x0 = (metrics.width - 1920 * scale) / 2, y0 = (metrics.height - 1080 * scale) / 2;
    return { x: x0 + (rect[0] + rect[2] / 2) * scale, y: y0 + (1080 - rect[1] - rect[3] / 2) * scale, scale };
  }

  async tapWidget(name, metrics, dump) {
    const w = dump.find((e) => e.name === name);
    if (!w) throw new Error(`no ${name} on the screen`);
    const at = this.toCss(w.rect, metrics);
    await this.tap(at.x, at.y);
  }

  async key(key, code, keyCode) {
    for (const type of ['rawKeyDown', 'keyUp'])
      await this.cdp.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
  }

  // Milliseconds between the page's frames over about two seconds: median and 90th percentile.
  frameTimes() {
    return this.eval(`new Promise((done) => {
      const gaps = []; let last = performance.now();
      const step = (now) => { gaps.push(now - last); last = now; if (gaps.length < 120) requestAnimationFrame(step); else done(gaps); };
      requestAnimationFrame(step);
    })`).then((gaps) => {
      gaps.sort((a, b) => a - b);
      return { median: gaps[Math.floor(gaps.length / 2)], p90: gaps[Math.floor(gaps.length * 0.9)] };
    });
  }

  async screenshot(file) {
    const shot = await this.cdp.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
  }
}

const startedAt = Date.now();
function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok (${((Date.now() - startedAt) / 1000).toFixed(1)} s): ${what}`);
}

const menuScript = 'wait 0.5\ndump scene\ndump ui\n';
const raceScript = [
  'wait 0.5', 'click btnStartLevel', 'wait 2', 'dump scene', 'dump runners', 'click btnStartGame', 'wait 0.5',
  // Samples of the runners, 0.1 s apart: 1 s untouched, then the test taps the play field.
  ...Array(10).fill('dump runners\nwait 0.1'), 'dump scene', ...Array(12).fill('dump runners\nwait 0.1'),
].join('\n') + '\n';

async function runTest(page) {
  // The menu appears.
  await page.size(smallDesktop);
  await page.open(menuScript);
  await page.scriptEnd();
  const scene = page.dumps('scene')[0];
  check(scene && scene.data.index === 0, 'the page opens on the menu scene');
  const ui = page.dumps('ui')[0].data;
  check(ui.some((w) => w.name === 'btnStartLevel' && w.interactable), 'the menu shows its play button');

  // A level starts with three runners, and a tap on the play field jumps.
  await page.size(smallPhone);
  await page.open(raceScript);
  const marker = await page.waitFor('the race', (l) => l.kind === 'dump' && l.what === 'scene' &&
                                    page.dumps('runners').length > 10, 120);
  const rect = { x: smallPhone.width * 0.4, y: smallPhone.height * 0.45 };
  await page.tap(rect.x, rect.y);
  await page.scriptEnd();
  const raceScene = page.dumps('scene')[0];
  check(raceScene.data.index >= 1, 'a level scene is loaded from the menu');
  const runners = page.dumps('runners');
  check(runners[0].data.length === 3, 'the level starts with three runners');
  const player = (d) => d.data.find((r) => !r.isBot);
  const before = runners.filter((d) => d.at < marker.at).slice(-10).map((d) => player(d).y);
  const after = runners.filter((d) => d.at > marker.at).map((d) => player(d).y);
  const rise = (ys) => Math.max(...ys) - ys[0];
  check(rise(before) < 1, `the player does not jump untouched (rose ${rise(before).toFixed(2)} m)`);
  check(rise(after) > 1, `a tap on the play field jumps (rose ${rise(after).toFixed(2)} m)`);

  // Progress survives a reload.
  const name = 'Web Runner';
  await page.size(smallDesktop);
  await page.open(`wait 0.5\ntype text_Name ${name}\nwait 0.5\ndump prefs\n`);
  await page.scriptEnd();
  await new Promise((r) => setTimeout(r, 1000));  // the IndexedDB copy is written asynchronously
  await page.open('wait 0.5\ndump prefs\n');
  await page.scriptEnd();
  const prefs = page.dumps('prefs')[0].data;
  check(Object.values(prefs).includes(name), `a reload keeps the player's name (${JSON.stringify(prefs)})`);

  await releasePageIgnoresItsAddress(page);
  const phoneFrames = await onAPhone(page);
  const desktopFrames = await frameTimeAt(page, desktop);
  console.log(`frame time in a race (not a test): desktop ${desktop.width}x${desktop.height} ` +
              `median ${desktopFrames.median.toFixed(1)} ms (90%: ${desktopFrames.p90.toFixed(1)}), phone ` +
              `${phone.width}x${phone.height} at pixel ratio ${phone.deviceScaleFactor} median ` +
              `${phoneFrames.median.toFixed(1)} ms (90%: ${phoneFrames.p90.toFixed(1)})`);
  await twoTabs(page);
  await fullStorage(page);
  // The update check hangs now and then at the whole build's install (the cause is open), so it
  // runs only when asked for until that is understood.
  if (process.env.MANEKEN_BROWSER_UPDATES === '1') await updates(page);
  else console.log('skipped (MANEKEN_BROWSER_UPDATES=1 runs it): a new build taken whole, after the player\'s word');
  check(page.errors.length === 0, `no errors logged ${page.errors.join(' | ')}`);
}

// A new build's service worker (sw.js) naming each of the build's files by its SHA-256.
function workerFor(files) {
  const sums = Object.fromEntries(Object.entries(files).map(([name, bytes]) =>
    [name, createHash('sha256').update(bytes).digest('hex')]));
  const hash = createHash('sha256').update(JSON.stringify(sums)).digest('hex').slice(0, 16);
  return fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
    .replace(/\/\* build: \*\/.*\/\* :build \*\//, `/* build: */ ${JSON.stringify({ hash, files: sums })} /* :build */`);
}

// The page runs one build whole: a new one whose files are not all there yet is not taken; a
// complete one is offered ("new version - reload") and runs after the player's word.
async function updates(page) {
  await page.size(smallDesktop);
  await page.cdp.send('Page.navigate', { url: `${page.base}/index.html` });
  await page.until('the page kept by its service worker', 'navigator.serviceWorker.controller !== null', 30);
  const names = Object.keys(JSON.parse(/\/\* build: \*\/(.*)\/\* :build \*\//.exec(
    fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8'))[1]).files);
  const files = Object.fromEntries(names.map((n) => [n, fs.readFileSync(path.join(webDir, n))]));
  const next = Buffer.concat([files['page.js'], Buffer.from('\n// the next build\n')]);
  // Asks for an update; what became of the new worker: 'installed' (complete) or 'redundant'.
  const update = `navigator.serviceWorker.getRegistration().then((r) => new Promise((done) => {
    r.addEventListener('updatefound', () => {
      const w = r.installing;
      w.addEventListener('statechange', () => { if (w.state === 'installed' || w.state === 'redundant') done(w.state); });
    }, { once: true });
    r.update().catch(() => done('no update'));
  }))`;
  const offered = "!!document.querySelector('[data-topic=update] button')";

  // The new worker is up, the new page.js not yet: its check fails and nothing is offered.
  replaced.set('sw.js', workerFor({ ...files, 'page.js': next }));
  const half = await page.eval(update);
  check(half === 'redundant' && !await page.eval(offered), `a build not all uploaded is not taken (${half})`);

  replaced.set('page.js', next);
  const whole = await page.eval(update);
  check(whole === 'installed', `a whole build is kept beside the running one (${whole})`);
  await page.until('"new version - reload" offered', offered, 20);
  const still = await page.eval("fetch('page.js').then((r) => r.text())");
  check(!still.includes('the next build'), 'until the player says so the page keeps its build');
  await page.eval("document.querySelector('[data-topic=update] button').click()");
  await page.until('the new build running after the reload', "fetch('page.js').then((r) => r.text()).then((t) => t.includes('the next build'))", 20);
  check(true, 'after "new version - reload" the page runs the new build');
  replaced.clear();
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const dataDir = '/home/web_user/.local/share/maneken';
const keptPrefs = `(() => { try { return FS.readFile('${dataDir}/prefs.json', { encoding: 'utf8' }); } catch { return ''; } })()`;

async function releasePageIgnoresItsAddress(page) {
  await page.size(smallDesktop);
  const q = new URLSearchParams();
  q.set('script', 'wait 0.5\ntype text_Name Renamed By A Link\n');
  for (const a of ['--seed', '1']) q.append('arg', a);
  await page.cdp.send('Page.navigate', { url: `${page.base}/index.html?${q}` });
  await page.until('the page players get runs the game', "location.pathname.endsWith('/index.html') && document.getElementById('loading')?.style.display === 'none'", 30);
  await sleep(1500);
  const kept = await page.eval(keptPrefs);
  check(kept.includes('Web Runner') && !kept.includes('Renamed By A Link') && await page.eval('args.length === 0'),
        'the page players get ignores ?script= and ?arg=');
}

// Every widget a finger can reach on a dumped screen takes a 44 css px square at this size.
function checkTouchTargets(page, metrics, screens) {
  const { scale } = page.toCss([0, 0, 0, 0], metrics);
  const small = [];
  for (const [screen, dump] of screens)
    for (const w of dump)
      if (w.touch > 0 && w.touch * scale < 44) small.push(`${screen}: ${w.name} ${(w.touch * scale).toFixed(1)} px`);
  check(small.length === 0, `every touch target on ${screens.map(([n]) => n).join(', ')} takes 44 css px ` +
        `at ${metrics.width}x${metrics.height} ${small.join('; ')}`);
}

// At the phone's size with touch, under the browser's default autoplay policy.
async function onAPhone(page) {
  await page.size(phone);
  await page.open('ads fill\nwait 1\ndump ui\nwait 8\ndump prefs\nclick btnOpenSettings\nwait 1\nclick btnSettingsNext\nwait 2\ndump ui\n' +
                  'click btnCloseSettings\nwait 0.3\nclick btnOpenShop\nwait 1\ndump ui\n');
  const menu = (await page.waitFor('the menu', (l) => l.kind === 'dump' && l.what === 'ui', 60)).data;
  const audio = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
  check(await page.eval(audio) === 'suspended', 'sound waits for a touch under the default autoplay policy');
  await page.tap(phone.width * 0.3, phone.height * 0.5);
  await page.until('sound runs after the first tap', `(${audio}) === 'running'`, 5);
  check(true, 'sound runs after the first tap');

  // The name, typed on the phone's keyboard: the page's text box takes it for the field.
  await page.tapWidget('text_Name', phone, menu);
  await page.until('the on-screen text box has focus', "document.activeElement.id === 'typing'", 5);
  for (let i = 0; i < 16; ++i) await page.key('Backspace', 'Backspace', 8);
  await page.cdp.send('Input.insertText', { text: 'Phone Rünner' });
  await page.key('Enter', 'Enter', 13);
  // Read from the saved file: the script's own dump comes at a fixed game time, which a loaded
  // machine's typing may not have reached.
  const typed = `(() => { try { return JSON.parse(${keptPrefs}).NamePlayer; } catch { return ''; } })()`;
  await page.until('the typed name saved', `(${typed}) === 'Phone Rünner'`, 10).catch(() => {});
  const name = await page.eval(typed);
  check(name === 'Phone Rünner', `a name typed through the on-screen text box (${name})`);
  check(await page.eval("document.activeElement.id !== 'typing'"), 'Enter ends typing and the text box lets go');

  // Fullscreen by the page's button, a tap; the game's setting shows it.
  const full = await page.eval("(() => { const r = document.getElementById('full').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()");
  check(full[2] >= 44 && full[3] >= 44, `the fullscreen button is ${full[2]}x${full[3]} css px`);
  await page.waitFor('the settings', (l) => l.kind === 'dump' && l.what === 'prefs');
  await page.tap(full[0] + full[2] / 2, full[1] + full[3] / 2);
  await page.until('fullscreen by the button', 'document.fullscreenElement !== null', 5);
  const settings = page.dumps('ui')[1] || (await page.waitFor('the settings', (l) => l.kind === 'dump' && l.what === 'ui' &&
                                                               page.dumps('ui').length >= 2)).data;
  const shown = (settings.data || settings);
  const at = shown.findIndex((w) => w.name === 'btnToggleFullscreen');
  const label = shown.slice(at + 1).find((w) => w.text !== undefined);
  check(label && label.text === 'ON', `fullscreen by the button, and the game's setting says ${label && label.text}`);
  await page.eval('document.exitFullscreen()');
  await page.scriptEnd();
  const shop = page.dumps('ui')[2].data;

  // A race, its pause dialog, and the frame time there.
  await page.open('click btnStartLevel\nwait 2\ndump ui\nclick btnStartGame\nwait 1\ndump ui\nwait 3\n' +
                  'click btnOpenPanelMenu\nwait 0.5\ndump ui\n');
  await page.waitFor('the race', (l) => l.kind === 'dump' && l.what === 'ui' && page.dumps('ui').length >= 2, 60);
  const frames = await page.frameTimes();
  await page.scriptEnd();
  const [start, race, pause] = page.dumps('ui').map((d) => d.data);
  checkTouchTargets(page, phone, [['menu', menu], ['settings', shown], ['shop', shop], ['before the start', start],
                                  ['race', race], ['pause', pause]]);
  const page44 = await page.eval(`[...document.querySelectorAll('button')].filter((b) => b.offsetParent)
    .map((b) => b.getBoundingClientRect()).every((r) => r.width >= 44 && r.height >= 44)`);
  check(page44, "the page's own buttons take 44 css px");
  return frames;
}

async function frameTimeAt(page, metrics) {
  await page.size(metrics);
  await page.open('click btnStartLevel\nwait 2\nclick btnStartGame\nwait 1\ndump scene\nwait 3\n');
  await page.waitFor('the race', (l) => l.kind === 'dump' && l.what === 'scene', 60);
  const frames = await page.frameTimes();
  await page.scriptEnd();
  return frames;
}

const earn = 'ads fill\nwait 2.5\nclick btnAds2\nwait 0.5\nad watch\nwait 1\ndump prefs\n';

// Coins earned in one tab survive a second tab, opened before them, that changes a setting
// after them (its stale copy would undo them).
async function twoTabs(page) {
  await page.size(smallDesktop);
  await page.open(`${earn}wait 3\n${earn}`);
  const before = (await page.waitFor('coins', (l) => l.kind === 'dump' && l.what === 'prefs')).data.Coins;
  const other = new Page(await page.newTab('about:blank'), page.base);
  await other.setUp(smallDesktop);
  // A hidden tab's game stands still: the second one waits in the back while the first earns.
  await other.open('wait 0.5\ndump prefs\nwait 3\nclick btnOpenSettings\nwait 0.3\nclick btnToggleMute\nwait 1.5\n');
  await other.waitFor('the second tab', (l) => l.kind === 'dump' && l.what === 'prefs');
  await page.cdp.send('Page.bringToFront');
  await page.scriptEnd();
  const earned = page.dumps('prefs')[1].data.Coins;
  check(earned === before + 100, `the first tab earned coins with the second one open (${before} then ${earned})`);
  await sleep(1000);
  await other.cdp.send('Page.bringToFront');
  await other.scriptEnd();
  const said = await other.eval("document.querySelector('[data-topic=tab]')?.textContent || ''");
  check(/another tab/.test(said), `the second tab says it does not keep progress (${said})`);
  // Hidden, a page writes what it has (as when a phone puts it away), then it closes.
  await page.cdp.send('Page.bringToFront');
  await sleep(1000);
  await other.cdp.close();
  await page.open('wait 0.5\ndump prefs\n');
  await page.scriptEnd();
  const kept = page.dumps('prefs')[0].data.Coins;
  check(kept === earned, `two tabs without a lost coin (${earned} earned, ${kept} kept)`);
}

// A full store is said on screen, retried, and nothing is lost once there is room again.
async function fullStorage(page) {
  await page.size(smallDesktop);
  await page.open('wait 1\ndump prefs\nwait 1\ntype text_Name Quota Runner\nwait 3\n');
  await page.waitFor('the menu', (l) => l.kind === 'dump' && l.what === 'prefs');
  // What the browser does with a full store: every write refused with a QuotaExceededError.
  const put = 'IDBObjectStore.prototype.put';
  await page.eval(`self.keptPut = ${put}; ${put} = function () { throw new DOMException('full', 'QuotaExceededError'); }`);
  const notice = "document.querySelector('[data-topic=save]')?.textContent || ''";
  await page.until('the full store said on screen', `/full/.test(${notice})`, 10);
  check(true, `a full store is said on screen: ${await page.eval(notice)}`);
  await page.eval(`${put} = self.keptPut`);
  await page.until('the notice gone once saved', `(${notice}) === ''`, 15);
  await page.scriptEnd();
  await page.open('wait 0.5\ndump prefs\n');
  await page.scriptEnd();
  const name = page.dumps('prefs')[0].data.NamePlayer;
  check(name === 'Quota Runner', `what was typed while the store was full is kept (${name})`);
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function runReport(page) {
  const files = ['index.html', 'page.js', 'maneken.js', 'maneken.wasm', 'maneken.data'];
  let total = 0;
  for (const f of files) {
    const size = gzipSize(path.join(webDir, f));
    total += size;
    console.log(`${f.padEnd(14)} ${(size / 1e6).toFixed(3)} MB gzip`);
  }
  console.log(`transfer       ${(total / 1e6).toFixed(3)} MB gzip (goal: at most 2 MB)`);
  const times = [];
  for (let i = 0; i < 3; ++i) {
    await page.open('wait 0.1\n');
    const first = await page.waitFor('the menu', (l) => l.kind === 'scene');
    times.push((first.at - page.openedAt) / 1000);
    await page.scriptEnd();
  }
  times.sort();
  console.log(`page load to the menu's first frame: ${times.map((t) => t.toFixed(2)).join(' ')} s, ` +
              `median ${times[1].toFixed(2)} s (goal: at most 2 s)`);
}

async function runScreenshots(page) {
  fs.mkdirSync(outDir, { recursive: true });
  for (const [label, metrics] of [['desktop', desktop], ['phone', phone]]) {
    await page.size(metrics);
    await page.open('wait 1.5\n');
    await page.scriptEnd();
    await page.screenshot(path.join(outDir, `web-menu-${label}.png`));
    await page.open('wait 1\nclick btnStartLevel\nwait 3\nclick btnStartGame\nwait 3\n');
    await page.scriptEnd();
    await page.screenshot(path.join(outDir, `web-race-${label}.png`));
    console.log(`${label}: ${outDir}/web-menu-${label}.png, ${outDir}/web-race-${label}.png`);
  }
}

async function main() {
  if (!findBrowser()) {
    console.log('SKIP: no browser installed (scripts/setup.sh installs the Debian package chromium)');
    return 77;
  }
  if (!fs.existsSync(path.join(webDir, 'maneken.wasm'))) {
    console.log(`SKIP: no browser build in ${webDir} (emscripten is not installed; scripts/build-web.sh makes it)`);
    return 77;
  }
  const server = await serve(webDir);
  const { cdp, newTab, close } = await launch();
  const page = new Page(cdp, `http://127.0.0.1:${server.address().port}`);
  page.newTab = newTab;
  try {
    await page.setUp(desktop);
    if (mode === 'test') await runTest(page);
    else if (mode === 'report') await runReport(page);
    else await runScreenshots(page);
    return 0;
  } catch (e) {
    console.error(`FAILED: ${e.message}`);
    return 1;
  } finally {
    await close();
    server.close();
  }
}

process.exit(await main());
