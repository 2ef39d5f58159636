// The browser tests: the web build in Debian's chromium, driven by playwright-core, served from
// 127.0.0.1 by web/serve.mjs.
//
//   node tests/web/run.mjs --site build/web/site --native build/test/wagonwise
//          [--only NAME[,NAME]] [--shots DIR] [--budget]
//
// Each test prints "ok NAME" or "FAIL NAME: why"; the exit code is 1 when any failed. --budget
// prints the budget figures instead (first visit's transfer, time to the home screen, frame
// time on the home screen, the wasm heap after the demo): they are measurements, not tests.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const opts = { site: 'build/web/site', native: 'build/test/wagonwise', only: '', shots: 'out/web', budget: false };
for (let i = 2; i < process.argv.length; i++) {
  const name = process.argv[i].replace(/^--/, '');
  if (name === 'budget') opts.budget = true;
  else if (name in opts) opts[name] = process.argv[++i];
  else {
    console.error('run.mjs: unknown option ' + process.argv[i]);
    process.exit(2);
  }
}
const site = path.resolve(root, opts.site);

// The scripts whose in-page trace must equal the native runner's, with their seeds.
const TRACE_CASES = [
  { script: 'demo', file: 'content/demo.wws', seed: 1 },
  { script: 'demo', file: 'content/demo.wws', seed: 7 },
  { script: 'words_spell_words', file: 'tests/e2e/words_spell_words.wws', seed: 1 },
  { script: 'gate_fail_each_action', file: 'tests/e2e/gate_fail_each_action.wws', seed: 1 },
  { script: 'spinner_tap_colors', file: 'tests/e2e/spinner_tap_colors.wws', seed: 3 },
  // Without the launch link it is written for, this one fails: exit 1 in both.
  { script: 'links_launch_link_words_apple', file: 'tests/e2e/links_launch_link_words_apple.wws', seed: 1, exit: 1 },
];
// Screens the screenshots are taken at: CSS size and device pixel ratio.
const SCREENS = [
  { name: 'phone', width: 915, height: 412, scale: 2.625 },
  { name: 'phone-upright', width: 412, height: 915, scale: 2.625 },
  { name: 'tablet', width: 1024, height: 768, scale: 2 },
];

// ---- the server, started and stopped by its process id ----
function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), '--root', site, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.setEncoding('utf8');
    child.stdout.once('data', (text) => {
      const m = /serving (http:\/\/\S+)/.exec(text);
      const exited = new Promise((r) => child.once('exit', r));
      if (m) resolve({ url: m[1], stop: () => { child.kill(); return exited; } });
      else reject(new Error('the server said: ' + text));
    });
    child.once('error', reject);
  });
}

async function launch() {
  const args = ['--autoplay-policy=user-gesture-required', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
}

// ---- the app in a page ----
async function openApp(browser, url, screen = { width: 915, height: 412, scale: 2 }) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height }, deviceScaleFactor: screen.scale,
    hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  until.page = page;
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url);
  return { context, page, problems };
}

// Where the selector's object is, in CSS pixels of the page (null while there is none).
async function locate(page, selector) {
  return page.evaluate((sel) => {
    if (!window.Module || !Module.ccall || !window.wagonwise.started) return null;
    const text = Module.ccall('wagon_web_locate', 'string', ['string'], [sel]);
    if (!text) return null;
    const [x, y, w, h, sw, sh] = text.split(' ').map(Number);
    const kx = innerWidth / sw, ky = innerHeight / sh;
    return { x: (x + w / 2) * kx, y: (y + h / 2) * ky, w: w * kx, h: h * ky };
  }, selector);
}

async function until(what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) {
      if (until.page) await until.page.screenshot({ path: path.resolve(root, opts.shots, 'failed.png') }).catch(() => {});
      throw new Error('timed out waiting for ' + what);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

const untilObject = (page, sel, timeout) => until('object ' + sel, () => locate(page, sel), timeout);

// A real finger: touch events through the browser's input, as a phone's screen sends them.
async function touchDrag(page, from, to, steps = 20) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  // As a script's finger: the lift is taken by the next frame, what it starts by the one after.
  for (let i = 0; i < 3; i++) await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

async function touchTap(page, at) {
  await touchDrag(page, at, at, 1);
}

async function tapObject(page, sel) {
  await touchTap(page, await untilObject(page, sel));
}

// The app's files in /data (settings, event log) as the page sees them.
async function readData(page, name) {
  return page.evaluate((n) => {
    try { return FS.readFile('/data/' + n, { encoding: 'utf8' }); } catch { return ''; }
  }, name);
}

async function untilEvent(page, name, timeout) {
  await until('event ' + name, async () => (await readData(page, 'events.jsonl')).includes(name), timeout);
}

// The scripts' `input-open`: the app takes a finger now.
const untilInputOpen = (page, timeout = 8000) =>
  until('input-open', () => page.evaluate(() => Module._wagon_web_input_open() === 1), timeout);

// Past the splash to the home screen, ready for a finger.
async function toHome(page) {
  await tapObject(page, 'SplashSkip');
  await until('home', async () => !(await locate(page, 'SplashCanvas')), 10000);
  await untilInputOpen(page);
  await untilObject(page, 'Category_words', 15000);
}

// The words train, then its Apple wagon, to the scattered letters.
async function toAppleLesson(page) {
  await tapObject(page, 'Category_words');
  await untilInputOpen(page);
  await tapObject(page, 'text=Apple');
  await untilObject(page, 'Blank_4', 15000);
  await new Promise((r) => setTimeout(r, 2500));  // the letters fly to their scatter slots
}

// ---- the tests ----

// The native runner's trace and exit code for a script.
function nativeTrace(c) {
  if (!existsSync(path.resolve(root, opts.native)))
    throw new Error(`no native runner at ${opts.native} to compare with (build it, or pass --native)`);
  const cwd = mkdtempSync(path.join(tmpdir(), 'wagonwise-web-native-'));
  let out = '', code = 0;
  try {
    out = execFileSync(path.resolve(root, opts.native), ['--headless', '--script', path.join(root, c.file),
      '--seed', String(c.seed), '--content', path.join(root, 'content')], { cwd, encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 });
  } catch (e) {
    out = e.stdout || '';
    code = e.status;
  } finally {
    rmSync(cwd, { recursive: true, force: true });
  }
  return out.split('\n').filter((l) => l !== '').concat(['exit ' + code]);
}

async function pageTrace(browser, url, c) {
  const page = await browser.newPage();
  const lines = [];
  let done;
  const finished = new Promise((r) => { done = r; });
  page.on('console', (m) => {
    if (m.type() !== 'log') return;
    lines.push(m.text());
    if (/^exit \d+$/.test(m.text())) done();
  });
  await page.goto(`${url}?script=${c.script}&seed=${c.seed}`);
  await Promise.race([finished, new Promise((_, no) => setTimeout(() => no(new Error('no exit line')), 240000))]);
  await page.close();
  return lines;
}

async function testTrace(browser, url) {
  for (const c of TRACE_CASES) {
    const native = nativeTrace(c);
    const web = await pageTrace(browser, url, c);
    for (let i = 0; i < Math.max(native.length, web.length); i++) {
      if (native[i] !== web[i])
        throw new Error(`${c.script} seed ${c.seed}: line ${i + 1} differs:\n  native: ${native[i]}\n  page:   ${web[i]}`);
    }
    if (native.length < 10) throw new Error(`${c.script}: only ${native.length} lines`);
    if (native[native.length - 1] !== 'exit ' + (c.exit || 0))
      throw new Error(`${c.script}: the native runner ended ${native[native.length - 1]}`);
  }
}

// A bad script name never reaches a path: the page says so and ends as a bad script would.
async function testBadScriptName(browser, url) {
  for (const name of ['../index', 'demo.wws', 'no_such_script']) {
    const c = { script: encodeURIComponent(name), seed: 1 };
    const lines = await pageTrace(browser, url, c);
    if (lines[lines.length - 1] !== 'exit 2') throw new Error(`${name}: ended ${lines[lines.length - 1]}`);
  }
}

// APPLE spelled by touch drags: the word completes, its clip plays, and sound was woken by the
// first touch.
async function testTouchSpelling(browser, url) {
  const { context, page, problems } = await openApp(browser, url);
  try {
    // A phone's browser holds sound back until the first touch; headless chromium does not, so
    // the test holds it back as a phone would.
    await until('the sound device', () => page.evaluate(() =>
      window.wagonwise.started && Module.SDL2 && Module.SDL2.audioContext));
    const before = await page.evaluate(() => Module.SDL2.audioContext.suspend().then(() => Module.SDL2.audioContext.state));
    await toHome(page);
    await toAppleLesson(page);
    const moves = [['A', 'Blank_0'], ['P@0', 'Blank_1'], ['P@0', 'Blank_2'], ['L', 'Blank_3'], ['E', 'Blank_4']];
    for (const [letter, blank] of moves) {
      await touchDrag(page, await untilObject(page, letter), await untilObject(page, blank), 30);
      await new Promise((r) => setTimeout(r, 700));  // the letter settles into its outline
    }
    await untilEvent(page, 'evnt_dragging_completed', 8000);
    await untilObject(page, 'ReplayButton', 20000);  // the explanation clip is playing
    const after = await page.evaluate(() => Module.SDL2.audioContext.state);
    if (after !== 'running') throw new Error(`sound after the first touch is ${after} (before: ${before})`);
    if (problems.length) throw new Error(problems.join('; '));
  } finally {
    await context.close();
  }
}

// Music switched off is still off after a reload: the settings and the event log went to
// IndexedDB and came back.
async function testMusicSurvivesReload(browser, url) {
  const { context, page } = await openApp(browser, url);
  try {
    await toHome(page);
    await tapObject(page, 'SettingsButton');
    await untilObject(page, 'MusicToggle');
    await untilInputOpen(page);
    const syncs = await page.evaluate(() => wagonwise.storageSyncs);
    await tapObject(page, 'MusicToggle');
    await until('music off stored', async () => /"BgVolume":\s*0/.test(await readData(page, 'settings.json')));
    await until('stored in the browser', () => page.evaluate((n) => wagonwise.storageSyncs > n, syncs));
    await page.reload();
    await until('started again', () => page.evaluate(() => window.wagonwise && wagonwise.started));
    if (!/"BgVolume":\s*0/.test(await readData(page, 'settings.json')))
      throw new Error('after the reload the settings read: ' + (await readData(page, 'settings.json')));
    // The event log came back with them.
    if (!(await readData(page, 'events.jsonl')).includes('music_off'))
      throw new Error('after the reload the event log lacks music_off');
    // The app itself sees it: the toggle now switches the music on.
    await toHome(page);
    await tapObject(page, 'SettingsButton');
    await untilObject(page, 'MusicToggle');
    await untilInputOpen(page);
    await tapObject(page, 'MusicToggle');
    await untilEvent(page, 'music_on', 5000);
  } finally {
    await context.close();
  }
}

// An outside address opens in a new tab only after the parent gate: keyed wrong, nothing opens;
// keyed right, the privacy page's address opens, with no way back into the app's page.
const DIGITS = ['ZERO', 'ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE'];

async function testGateOpensTab(browser, url) {
  const { context, page } = await openApp(browser, url);
  const opened = [];
  context.on('page', (p) => opened.push(p));
  // The outside world, as far as this test needs it.
  await context.route(/^https:\/\/wagonwise\.example\//, (r) =>
    r.fulfill({ contentType: 'text/html', body: '<p>outside</p>' }));
  // A key as an adult presses it: when the gate takes a finger and the panel has come to rest
  // (it pops in: a key found while it grows is no longer there when the finger lands).
  const keyIn = async (digit) => {
    await untilInputOpen(page);
    const key = 'GateKey' + digit;
    let last = null;
    const at = await until('the key at rest', async () => {
      const now = await locate(page, key);
      const still = now && last && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.w - last.w) < 0.5;
      last = now;
      return still && now;
    });
    await touchTap(page, at);
  };
  // The gate's question as digits; after a wrong answer, the new question (the gate asks one).
  let asked = '';
  const challenge = async () => {
    await untilObject(page, 'GateChallenge');
    const text = await until('a new question', () => page.evaluate((old) => {
      const t = Module.ccall('wagon_web_text', 'string', ['string'], ['GateChallenge']);
      return t && t !== old && t;
    }, asked), 5000);
    asked = text;
    return text.split(',').map((w) => DIGITS.indexOf(w.trim()));
  };
  try {
    await toHome(page);
    await tapObject(page, 'SettingsButton');
    await untilObject(page, 'Privacy');
    await untilInputOpen(page);
    await tapObject(page, 'Privacy');
    for (const d of await challenge()) await keyIn(((d + 1) % 10));
    await new Promise((r) => setTimeout(r, 1000));
    if (opened.length) throw new Error('a tab opened for a wrong answer: ' + opened[0].url());
    for (const d of await challenge()) await keyIn(d);
    const tab = await until('a new tab', () => opened[0], 5000);
    await tab.waitForLoadState();
    if (!/privacy/.test(tab.url())) throw new Error('the tab opened ' + tab.url());
    if (await tab.evaluate(() => window.opener !== null).catch(() => false))
      throw new Error('the tab can reach back into the app');
  } finally {
    await context.close();
  }
}

// The device's vibration reaches navigator.vibrate: switching vibration back on buzzes once, as
// the settings panel does on a phone.
async function testVibrate(browser, url) {
  const { context, page } = await openApp(browser, url);
  try {
    await page.addInitScript(() => {
      window.buzzes = [];
      Object.defineProperty(navigator, 'vibrate', { value: (ms) => { window.buzzes.push(ms); return true; } });
    });
    await page.reload();
    await toHome(page);
    await tapObject(page, 'SettingsButton');
    await untilObject(page, 'VibrateToggle');
    await untilInputOpen(page);
    await tapObject(page, 'VibrateToggle');
    await tapObject(page, 'VibrateToggle');
    const buzzes = await until('a buzz', () => page.evaluate(() => window.buzzes.length && window.buzzes), 3000);
    if (buzzes.length !== 1) throw new Error('buzzed ' + JSON.stringify(buzzes));
  } finally {
    await context.close();
  }
}

// Links by the page's address, with the app's own checks: the two forms open the wagon, a link
// to nothing leaves the app on the home screen. The browser's back and the Escape key are the
// device's back key: either leaves the lesson the link opened.
const LINK_CASES = [
  { query: '?open=words:Apple', opens: true, back: 'history' },
  { query: '?link=' + encodeURIComponent('wagonwise://open?words:apple'), opens: true, back: 'Escape' },
  { query: '?open=nosuch:Apple', opens: false },
];

async function testLinksAndBack(browser, url) {
  for (const c of LINK_CASES) {
    const { context, page } = await openApp(browser, url + c.query);
    try {
      if (c.opens) {
        await untilObject(page, 'Blank_4', 30000);
        await untilInputOpen(page, 15000);
        if (c.back === 'history') await page.goBack();
        else await page.keyboard.press(c.back);
        await until('the lesson closed by back', async () => !(await locate(page, 'Blank_4')), 8000);
        await untilObject(page, 'Category_words', 8000);
      } else {
        await toHome(page);
        await new Promise((r) => setTimeout(r, 2000));  // time a wrong link would have to open it
        if (await locate(page, 'Blank_4')) throw new Error(c.query + ' opened a lesson');
      }
    } catch (e) {
      throw new Error(c.query + ': ' + e.message);
    } finally {
      await context.close();
    }
  }
}

// The app can be installed, and with the server gone a second visit still starts, from the
// service worker's copy.
async function testOffline(browser) {
  const server = await startServer();
  const { context, page } = await openApp(browser, server.url);
  try {
    await until('the offline copy', () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && reg.active.state === 'activated');
    }), 60000);
    // Installable: the browser finds nothing missing for "add to home screen".
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors.length) throw new Error('the manifest: ' + JSON.stringify(manifest.errors));
    // (The test's own profile is a private one, which no site can be installed from.)
    const installabilityErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
      .filter((e) => e.errorId !== 'in-incognito');
    if (installabilityErrors.length) throw new Error('not installable: ' + JSON.stringify(installabilityErrors));
    await cdp.detach();
    await server.stop();
    const second = await context.newPage();
    await second.goto(server.url);
    await until('started offline', () => second.evaluate(() => window.wagonwise && wagonwise.started), 30000);
    await untilObject(second, 'SplashSkip', 15000);
  } finally {
    await context.close();
    await server.stop();
  }
}

// The home screen and a lesson at a phone's and a tablet's size, for a person to look at.
async function testScreenshots(browser, url) {
  mkdirSync(path.resolve(root, opts.shots), { recursive: true });
  for (const screen of SCREENS) {
    const { context, page } = await openApp(browser, url, screen);
    try {
      await toHome(page);
      await page.screenshot({ path: path.resolve(root, opts.shots, `${screen.name}-home.png`) });
      await toAppleLesson(page);
      await page.screenshot({ path: path.resolve(root, opts.shots, `${screen.name}-lesson.png`) });
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const want = [Math.round(screen.width * screen.scale), Math.round(screen.height * screen.scale)];
      if (Math.abs(size[0] - want[0]) > 2 || Math.abs(size[1] - want[1]) > 2)
        throw new Error(`${screen.name}: the canvas is ${size} pixels, not ${want}`);
    } finally {
      await context.close();
    }
  }
}

// Turning the phone: the canvas and the app's screen follow the new size at the same pixel ratio,
// and the home screen is laid out for it.
async function testRotation(browser, url) {
  const phone = SCREENS[0];
  const { context, page } = await openApp(browser, url, phone);
  try {
    await toHome(page);
    for (const [w, h] of [[phone.height, phone.width], [phone.width, phone.height]]) {
      await page.setViewportSize({ width: w, height: h });
      const want = [Math.round(w * phone.scale), Math.round(h * phone.scale)];
      await until(`the screen at ${want}`, () => page.evaluate(([ww, wh]) => {
        const t = Module.ccall('wagon_web_locate', 'string', ['string'], ['Category_words']);
        const [, , , , sw, sh] = t.split(' ').map(Number);
        const near = (a, b) => Math.abs(a - b) <= 2;
        return near(Module.canvas.width, ww) && near(Module.canvas.height, wh) && near(sw, ww) && near(sh, wh);
      }, want), 5000);
      const button = await locate(page, 'Category_words');
      if (!(button.x > 0 && button.x < w && button.y > 0 && button.y < h))
        throw new Error(`at ${w}x${h} the words train's button is off screen: ${JSON.stringify(button)}`);
    }
  } finally {
    await context.close();
  }
}

// ---- the budget figures ----
async function budget(browser, url) {
  // A first visit: a fresh profile, nothing kept; every response's bytes on the wire.
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  until.page = page;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(url);
  await untilObject(page, 'SplashSkip', 30000);
  const firstFrame = await page.evaluate(() => wagonwise.firstFrameAt);
  await toHome(page);
  const home = await page.evaluate(() => performance.now());
  // Frames on the still home screen, after the trains have come in.
  await new Promise((r) => setTimeout(r, 4000));
  const frames = await page.evaluate(() => wagonwise.frameTimes.slice(-200));
  frames.sort((x, y) => x - y);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(2);
  await context.close();
  console.log(`first visit transfer: ${(bytes / 1e6).toFixed(2)} MB (compressed as served)`);
  console.log(`page start to the app's first frame (the splash): ${firstFrame.toFixed(0)} ms`);
  console.log(`page start to the home screen taking a finger (splash skipped at once): ${home.toFixed(0)} ms`);
  console.log(`home screen frame (update and draw), ${frames.length} frames: median ${at(0.5)} ms, ` +
    `95th ${at(0.95)} ms, worst ${at(1)} ms`);
  // The demo in the page: memory only grows, so the heap at its end is its largest.
  const demo = await browser.newPage();
  let finished;
  const done = new Promise((r) => { finished = r; });
  demo.on('console', (m) => { if (/^exit \d+$/.test(m.text())) finished(); });
  await demo.goto(`${url}?script=demo&seed=1`);
  await done;
  const heap = await demo.evaluate(() => HEAP8.length);
  await demo.close();
  console.log(`wasm heap at the end of the demo: ${(heap / (1 << 20)).toFixed(0)} MB`);
}

const TESTS = {
  trace: testTrace,
  bad_script_name: testBadScriptName,
  touch_spelling: testTouchSpelling,
  music_survives_reload: testMusicSurvivesReload,
  links_and_back: testLinksAndBack,
  gate_opens_tab: testGateOpensTab,
  vibrate: testVibrate,
  offline_second_visit: testOffline,
  screenshots: testScreenshots,
  rotation: testRotation,
};

const browser = await launch();
const server = await startServer();
let failed = 0;
try {
  if (opts.budget) {
    await budget(browser, server.url);
  } else {
    const only = opts.only ? opts.only.split(',') : Object.keys(TESTS);
    for (const name of only) {
      if (!TESTS[name]) throw new Error('no test ' + name);
      try {
        await TESTS[name](browser, server.url);
        console.log('ok ' + name);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}: ${e.message}`);
      }
    }
  }
} finally {
  await server.stop();
  await browser.close();
}
process.exit(failed ? 1 : 0);
