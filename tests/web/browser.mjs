// The browser build played in headless Chromium, driven over the DevTools protocol.
//
//   node --experimental-websocket browser.mjs test WEB_DIR          the browser test
//   node --experimental-websocket browser.mjs report WEB_DIR         transfer size and start time
//   node --experimental-websocket browser.mjs screenshots WEB_DIR OUT_DIR
//
// The page gets a script of the headless game's language (?script=) and writes its trace to
// the console (--trace /dev/stdout), where this reads it back. Exit 77 when no browser is there.
import { spawn, execFileSync } from 'node:child_process';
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
                '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json' };

// The test's own copy of the page, with the hooks that let an address drive the game; the
// site in WEB_DIR has no such page.
const hooksFile = path.join(path.dirname(new URL(import.meta.url).pathname), 'test-hooks.js');
function testPage(dir) {
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  return page.replace('<script src="page.js">', '<script src="test-hooks.js"></script>\n<script src="page.js">');
}

function serve(dir) {
  const server = http.createServer((req, res) => {
    const wanted = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const extra = { '/test.html': () => testPage(dir), '/test-hooks.js': () => fs.readFileSync(hooksFile) }[wanted];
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
                 '--disable-sync', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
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
  const close = async () => {
    cdp.socket.close();
    const gone = new Promise((resolve) => proc.on('exit', resolve));
    proc.kill();
    await gone;
    // Its helper processes may still be leaving; a profile left in the temporary folder is harmless.
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch { /* left */ }
  };
  return { cdp, close };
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
const phone = { width: 844, height: 390, deviceScaleFactor: 2, mobile: true };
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
  check(page.errors.length === 0, `no errors logged ${page.errors.join(' | ')}`);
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
  const { cdp, close } = await launch();
  const page = new Page(cdp, `http://127.0.0.1:${server.address().port}`);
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
