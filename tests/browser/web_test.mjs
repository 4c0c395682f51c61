// The browser test of the web build: serves build/web/site on 127.0.0.1 and plays it in
// Debian's Chromium, driven through playwright-core, as a phone would (a 360 x 740 portrait
// screen with touch). Run by scripts/test-web (which builds the site first):
//
//   node tests/browser/web_test.mjs [--site DIR] [--artifacts DIR] [--chromium PATH]
//
// What it checks, in order:
//   1. load: three cold loads, each in a fresh browser profile: the loading message shows
//      until the game draws, then goes; the time from the start of the page's load to the
//      first drawn frame and to the home screen is measured (reported, not checked).
//   2. home: the home screen is reached ("DRAG TO START"); its screenshot shows the skin,
//      upgrade and settings buttons where the game says they are, over a drawn world. No
//      sound before the first touch.
//   3. shop: a tap on the skin button opens the skin shop (its card covers the screen's
//      middle); sound has started with that touch.
//   4. settings and store page: the music slider is dragged to 30 %, saved at once; "rate
//      us" with five stars opens the store page in a new tab.
//   5. coins: the page is left, a coin balance is written into the saved store (as an
//      earlier session would have left it), and the game opened again shows it.
//   6. sponsor video: an upgrade button's video plays the sponsor overlay, counts down and
//      grants the upgrade.
//   7. run: a finger's drag starts the run, the runner moves forward and follows the
//      finger; a second finger that moves the other way does not steer it.
//   8. reload: the coin balance and the music setting survive a reload.
//
// Built for a loaded machine: every wait is for something the page reports (the game's
// ScreenReport through stackrunnerPage.state(): scene, texts, controls and whether a tween
// still carries them, frame number, fingers held, runner), never a fixed sleep or a count
// of frames standing in for "long enough". Each wait has a generous bound (multiplied by
// $STACKRUNNER_WEB_SLOW, default 1, for a very slow machine) and the whole test has one too;
// a wait that runs out fails with the step's name, what it waited for and what the page
// showed last (scene, whether frames still came, texts, controls).
//
// Screenshots of the canvas and a report (report.json: checks, timings, sizes, states,
// console) are written to the artifacts folder (default tests/browser/artifacts); a failed
// check adds a screenshot of the whole page at that moment (failure-N.png) and the page's
// last state to the report. Exit code 0 when every check passed.

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';
import {chromium} from 'playwright-core';

import {brightness, colourCount, decodePng, difference, share} from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

// ---- options -------------------------------------------------------------------------

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option('--site', path.join(root, 'build', 'web', 'site')));
const artifacts = path.resolve(option('--artifacts', path.join(here, 'artifacts')));

// Bounds of the waits, milliseconds. They only cut a wait short when something is wrong:
// a healthy page answers in a fraction of them even with the machine's cores all busy.
const kSlow = Math.max(1, Number(process.env.STACKRUNNER_WEB_SLOW) || 1);
const kUiMs = 90000 * kSlow;          // the interface answers a tap, a panel settles
const kLoadMs = 240000 * kSlow;       // a page load to the home screen
const kPollMs = 100;                  // between two looks at the page's state
const kLookMs = 30000 * kSlow;        // one look at the page (a renderer that hangs)
const kWholeMs = 25 * 60000 * kSlow;  // the whole test

// Chromium: --chromium, else $STACKRUNNER_CHROMIUM, else the first chromium on PATH.
function findChromium() {
  const given = option('--chromium', process.env.STACKRUNNER_CHROMIUM);
  if (given) return given;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
      }
    }
  }
  throw new Error(
      'no chromium on PATH; install it (apt-get install chromium) or pass ' +
      '--chromium PATH / set STACKRUNNER_CHROMIUM');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// `promise`, or a rejection naming `what` once `ms` have passed.
function bounded(promise, ms, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// ---- the page's server ---------------------------------------------------------------

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function serve(dir) {
  const port = await freePort();
  const server = spawn(
      'python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
      {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  server.stderr.on('data', (d) => {
    log += d;
  });
  const origin = `http://127.0.0.1:${port}`;
  const start = Date.now();
  while (Date.now() - start < kUiMs) {
    try {
      const response = await fetch(`${origin}/index.html`);
      if (response.ok) return {origin, server, log: () => log};
    } catch {
    }
    await sleep(kPollMs);
  }
  server.kill();
  throw new Error(`the page server did not start on port ${port}: ${log}`);
}

// ---- checks and the report -----------------------------------------------------------

const kStarted = Date.now();
const report = {
  steps: [],
  checks: [],
  loads: [],
  sizes: {},
  states: {},
  console: []
};
let failures = 0;
let step = 'starting';  // the step under way, named when something fails
let livePage = null;    // the page a failure's screenshot shows
const failureShots = [];

/// Names the step under way (printed, and named by a failure inside it).
function begin(name) {
  step = name;
  const at = ((Date.now() - kStarted) / 1000).toFixed(1);
  report.steps.push({name, atSeconds: Number(at)});
  console.log(`--    ${name}  [${at} s]`);
}

function check(name, ok, detail) {
  report.checks.push({step, name, ok: !!ok, detail});
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${name}${detail !== undefined ? `  (${detail})` : ''}`);
  if (!ok) {
    failures += 1;
    if (livePage && !livePage.isClosed()) {
      const file = path.join(artifacts, `failure-${failures}.png`);
      console.log(`      in step "${step}"; the page then: ${file}`);
      failureShots.push(bounded(livePage.screenshot({path: file}), kLookMs, 'screenshot')
                            .catch((e) => console.log(`      (no screenshot: ${e.message})`)));
    }
  }
  return !!ok;
}

function must(name, ok, detail) {
  if (!check(name, ok, detail)) throw new Error(`cannot go on after: ${name}`);
}

function writeReport() {
  fs.writeFileSync(path.join(artifacts, 'report.json'), JSON.stringify(report, null, 2));
}

// ---- looking at the page -------------------------------------------------------------

const kViewport = {
  width: 360,
  height: 740
};
const kScale = 1;  // device pixels per CSS pixel; SwiftShader draws every one of them

function launchOptions(executablePath) {
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'
  ];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');  // root has no user namespace sandbox
  return {executablePath, headless: true, args, timeout: kLoadMs};
}

// A page of the game's address that is not the game: the store can be edited there while
// no game runs.
const kBlank = '/test-blank.html';

async function newPhone(browser, origin) {
  const context = await browser.newContext(
      {viewport: kViewport, deviceScaleFactor: kScale, isMobile: true, hasTouch: true});
  context.setDefaultTimeout(kUiMs);
  context.setDefaultNavigationTimeout(kLoadMs);
  // Nothing leaves the machine: other addresses (the store page) get a stand-in page.
  await context.route(
      (url) => !url.href.startsWith(origin) || url.pathname === kBlank,
      (route) => route.fulfill(
          {status: 200, contentType: 'text/html', body: '<title>Stand-in page</title>'}));
  return context;
}

function watch(page, label) {
  page.on('console', (m) => report.console.push(`${label} ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => {
    report.console.push(`${label} pageerror: ${e.message}`);
    check(`${label}: no script error in the page`, false, e.message);
  });
  page.on('crash', () => check(`${label}: the page does not crash`, false));
}

// Runs in the page: what it reports now.
function pageReport() {
  if (!window.stackrunnerPage) return null;
  return {state: stackrunnerPage.state(), errors: stackrunnerPage.errors, hidden: document.hidden};
}

/// What the page reports now: {state (ScreenReport, null before the game is up), errors
/// (the page's own), hidden}; null while a page loads or when it does not answer in time.
async function look(page) {
  try {
    return await bounded(page.evaluate(pageReport), kLookMs, 'the page');
  } catch {
    return null;  // a navigation under way, or a page too busy to answer: look again
  }
}

const state = async (page) => (await look(page))?.state ?? null;

// A short account of a ScreenReport for failure messages.
function describe(seen, frameStoodMs) {
  if (!seen) return 'the page reported nothing (not loaded, or not answering)';
  if (!seen.state) {
    return seen.errors.length ? `the page failed: ${seen.errors.join('; ')}` :
                                'the game is not up yet';
  }
  const s = seen.state;
  const controls = s.buttons.concat(s.sliders).map((c) => c.name + (c.moving ? ' (moving)' : ''));
  const parts = [
    `scene ${s.scene}, frame ${s.frame}` +
        (frameStoodMs > 2000 ? ` (no new frame for ${Math.round(frameStoodMs / 1000)} s)` : ''),
    seen.hidden ? 'the page is hidden' : null, `texts ${JSON.stringify(s.texts)}`,
    `controls ${controls.join(', ')}`, `fingers ${s.pointers}`,
    s.runner ? `runner at ${s.runner.x.toFixed(2)}, ${s.runner.z.toFixed(2)}` : 'no runner',
    s.sponsor.visible ? `sponsor video, ${s.sponsor.seconds} s left` : null
  ];
  return parts.filter((x) => x).join('; ');
}

/// Looks at the page until its state passes `test`; returns that state. When `timeoutMs`
/// runs out (or the page reports an error) it throws, naming `what` and the last state.
async function waitFor(page, what, test, timeoutMs = kUiMs) {
  const start = Date.now();
  let seen = null, frame = -1, frameAt = Date.now();
  for (;;) {
    seen = await look(page);
    const s = seen?.state;
    if (s && test(s)) return s;
    if (s && s.frame !== frame) frame = s.frame, frameAt = Date.now();
    if (seen?.errors.length) throw new Error(`${what}: the page failed: ${seen.errors.join('; ')}`);
    if (Date.now() - start > timeoutMs) {
      report.lastState = seen;
      throw new Error(
          `${what}: not seen within ${timeoutMs / 1000} s; last: ` +
          describe(seen, Date.now() - frameAt));
    }
    await sleep(kPollMs);
  }
}

/// Like waitFor, but gives back the last state seen when the time runs out, for a check
/// that then says what went wrong.
async function eventually(page, test, timeoutMs = kUiMs) {
  try {
    return await waitFor(page, 'eventually', test, timeoutMs);
  } catch {
    return (await state(page)) || {};
  }
}

/// The state once the game has drawn a frame after `s` (input sent before now is taken).
async function nextFrame(page, s) {
  const from = s ? s.frame : (await waitFor(page, 'the game running', () => true)).frame;
  return waitFor(page, 'the next frame', (x) => x.frame > from);
}

/// The controls whose path has `pathPart`.
const controlsOf = (s, pathPart) =>
    s.buttons.concat(s.sliders).filter((c) => c.path.includes(pathPart));

/// Waits until the controls under `pathPart` are on screen (at least `least`), no tween
/// carries them (a panel's entrance is over) and a frame has been drawn since, so a
/// screenshot or a tap finds them where they rest.
async function settled(page, what, pathPart, least = 1) {
  const still = (x) => {
    const list = controlsOf(x, pathPart);
    return list.length >= least && list.every((c) => !c.moving);
  };
  const s = await waitFor(page, what, still);
  return waitFor(page, `${what} (drawn)`, (x) => x.frame > s.frame && still(x));
}

/// Closes every other tab of the phone and brings the game's to the front: a hidden page
/// gets no animation frames, so the game would stand still.
async function frontOnly(page) {
  for (const other of page.context().pages())
    if (other !== page) await other.close().catch(() => {});
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', null, {polling: kPollMs})
      .catch(() => {});
}

const atHome = (x) => x.scene === 'GamePlay' && x.texts.includes('DRAG TO START');

/// Waits for the home screen, its buttons at rest and drawn.
async function home(page, what) {
  await waitFor(page, what, atHome, kLoadMs);
  return settled(page, `${what}: its buttons`, 'UIBeforePlay', 3);
}

function control(s, list, pathPart, name) {
  return s[list].find((c) => c.path.includes(pathPart) && (!name || c.name === name));
}
const centre = (c) => ({x: c.x + c.width / 2, y: c.y + c.height / 2});

async function tap(page, s, pathPart, name) {
  const c = control(s, 'buttons', pathPart, name);
  must(`the ${name || pathPart} button is on screen`, c, c && c.path);
  const p = centre(c);
  await page.touchscreen.tap(p.x, p.y);
  return c;
}

/// Fingers on the touch screen through the DevTools protocol (real touch events, any
/// number of them at once); positions in CSS pixels.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down.entries()].map(([id, p]) => ({x: p.x, y: p.y, id}));
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  }
  async press(id, x, y) {
    this.down.set(id, {x, y});
    await this.send('touchStart');
  }
  async move(id, x, y) {
    this.down.set(id, {x, y});
    await this.send('touchMove');
  }
  async lift(id) {
    this.down.delete(id);
    // touchEnd lists the points still down: the lifted one is the one missing.
    await this.send('touchEnd');
  }
  /// Moves finger `id` to (x, y) in `steps` moves, each in a frame of its own.
  async slide(page, id, x, y, steps) {
    const from = this.down.get(id);
    let s = await state(page);
    for (let i = 1; i <= steps; ++i) {
      await this.move(id, from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
      s = await nextFrame(page, s);
    }
    return s;
  }
}

async function shoot(page, name) {
  const png = await page.locator('canvas').screenshot(
      {path: path.join(artifacts, `${name}.png`), timeout: kUiMs});
  return decodePng(png);
}

// Image pixels of a control's rectangle, shrunk by `inset` of its size on each side.
function area(c, inset = 0.2) {
  return {
    x: (c.x + c.width * inset) * kScale,
    y: (c.y + c.height * inset) * kScale,
    width: c.width * (1 - 2 * inset) * kScale,
    height: c.height * (1 - 2 * inset) * kScale
  };
}
const screenArea = (x, y, w, h) => ({
  x: x * kViewport.width * kScale,
  y: y * kViewport.height * kScale,
  width: w * kViewport.width * kScale,
  height: h * kViewport.height * kScale
});

// Colours of the home screen's buttons (see content/Scenes/GamePlay.json).
const purple = (r, g, b) => b > 150 && r > 90 && g < 110 && b > r + 40;
const orange = (r, g, b) => r > 200 && g > 100 && g < 200 && b < 90;
const blue = (r, g, b) => b > 190 && r < 110 && g > 90 && g < 190;
const white = (r, g, b) => r > 235 && g > 235 && b > 235;

const storeKey = 'stackrunner.prefs';
const saved = (page) =>
    page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), storeKey);
const savedValue = (store, key) => {
  const v = store && store.values[key];
  return v ? (v.int ?? v.float ?? v.text) : undefined;
};
// The number of cubes on the home screen's cube upgrade (the text before its "UPGRADE").
const cubes = (s) => Number(s.texts[s.texts.indexOf('UPGRADE') - 1]);

// ---- the steps -----------------------------------------------------------------------

async function measureLoads(browser, origin) {
  for (let i = 0; i < 3; ++i) {
    begin(`1. load ${i + 1} of 3: a cold load to the home screen`);
    const context = await newPhone(browser, origin);
    const page = await context.newPage();
    livePage = page;
    watch(page, `load ${i + 1}`);
    await page.goto(`${origin}/index.html`, {waitUntil: 'domcontentloaded'});
    const before = await page.evaluate(() => ({
                                         shown: !document.getElementById('loading').hidden,
                                         text: document.getElementById('loading').textContent,
                                         drawn: window.stackrunnerPage.firstFrameMs !== null,
                                       }));
    await page
        .waitForFunction(
            () => stackrunnerPage.firstFrameMs !== null || stackrunnerPage.errors.length > 0, null,
            {timeout: kLoadMs, polling: kPollMs})
        .catch(() => {
          throw new Error(`the game's first frame: not drawn within ${kLoadMs / 1000} s`);
        });
    const errors = await page.evaluate(() => stackrunnerPage.errors);
    must(
        `load ${i + 1}: the game starts without an error on the page`, errors.length === 0,
        errors.join('; '));
    await waitFor(page, 'the home screen', atHome, kLoadMs);
    const timing = await page.evaluate(() => ({
                                         runtimeMs: stackrunnerPage.runtimeMs,
                                         readyMs: stackrunnerPage.readyMs,
                                         firstFrameMs: stackrunnerPage.firstFrameMs,
                                         homeMs: performance.now(),
                                         loadingHidden: document.getElementById('loading').hidden,
                                       }));
    if (i === 0) {
      check(
          'a loading message shows until the game draws',
          before.drawn || (before.shown && before.text.startsWith('Loading')), before.text);
      check('the loading message is gone once the game draws', timing.loadingHidden);
    }
    report.loads.push({
      runtimeMs: Math.round(timing.runtimeMs),
      readyMs: Math.round(timing.readyMs),
      firstFrameMs: Math.round(timing.firstFrameMs),
      homeScreenByMs: Math.round(timing.homeMs)
    });
    await Promise.all(failureShots);
    livePage = null;
    await context.close();
  }
  const median = (k) => report.loads.map((l) => l[k]).sort((a, b) => a - b)[1];
  report.runtimeMedianMs = median('runtimeMs');
  report.readyMedianMs = median('readyMs');
  report.firstFrameMedianMs = median('firstFrameMs');
  report.homeScreenMedianMs = median('homeScreenByMs');
  // Reported, not checked: times belong to docs/PERFORMANCE.md, not to pass or fail.
}

async function play(browser, origin) {
  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'play');
  const fingers = new Fingers(await context.newCDPSession(page));

  begin('2. home: the home screen and its screenshot');
  await page.goto(`${origin}/index.html`);
  let s = await home(page, 'the home screen');
  report.states.home = s;
  // Frames a second the browser draws here (software WebGL: far below a phone's GPU);
  // reported only.
  const counted = Date.now();
  const later = await waitFor(page, '30 more frames', (x) => x.frame >= s.frame + 30);
  report.homeFramesPerSecond =
      Math.round((later.frame - s.frame) / ((Date.now() - counted) / 1000) * 10) / 10;
  check('no sound before the first touch', s.sound === false);
  check('the saves are open in localStorage', s.prefsOpen === true);
  const homeShot = await shoot(page, '1-home');
  const skin = control(s, 'buttons', 'UIBeforePlay', 'BtnChooseCube');
  const upCube = control(s, 'buttons', 'UIBeforePlay', 'BtnIncreaseCube');
  const upBall = control(s, 'buttons', 'UIBeforePlay', 'BtnIncreaseBall');
  must('the home screen has its skin and upgrade buttons', skin && upCube && upBall);
  check(
      'home screenshot: the skin button is drawn purple where the game says it is',
      share(homeShot, area(skin), purple) > 0.4, share(homeShot, area(skin), purple).toFixed(2));
  check(
      'home screenshot: the cube upgrade button is orange',
      share(homeShot, area(upCube), orange) > 0.3,
      share(homeShot, area(upCube), orange).toFixed(2));
  check(
      'home screenshot: the ball upgrade button is blue', share(homeShot, area(upBall), blue) > 0.3,
      share(homeShot, area(upBall), blue).toFixed(2));
  check(
      'home screenshot: a world is drawn behind the interface (many colours)',
      colourCount(homeShot) > 150, colourCount(homeShot));

  begin('3. shop: a tap on the skin button opens the skin shop');
  await tap(page, s, 'UIBeforePlay', 'BtnChooseCube');
  s = await settled(page, 'the skin shop open and at rest', 'PanelSkin');
  report.states.shop = s;
  check(
      'a tap on the skin button opens the skin shop',
      s.texts.filter((t) => t === 'SKINS').length >= 2 &&
          s.buttons.filter((b) => b.path.includes('PanelSkin')).length >= 11,
      `${s.buttons.filter((b) => b.path.includes('PanelSkin')).length} shop buttons`);
  check('sound started with the first touch', s.sound === true);
  const shop = await shoot(page, '2-shop');
  const card = screenArea(0.15, 0.35, 0.7, 0.15);
  check(
      'shop screenshot: the shop card covers the middle of the screen',
      share(shop, card, white) > 0.5 && share(homeShot, card, white) < 0.3,
      `white ${share(shop, card, white).toFixed(2)} (home ${
          share(homeShot, card, white).toFixed(2)})`);
  check(
      'shop screenshot: the screen around the card is dimmed',
      brightness(shop, screenArea(0, 0.95, 1, 0.05)) <
          brightness(homeShot, screenArea(0, 0.95, 1, 0.05)) - 30);
  await tap(page, s, 'PanelSkin', 'BtnClose');
  s = await waitFor(page, 'the shop to close', (x) => controlsOf(x, 'PanelSkin').length === 0);

  begin('4. settings: the music slider, then five stars open the store page');
  s = await settled(page, 'the home screen after the shop', 'UIBeforePlay', 3);
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await settled(page, 'the settings open and at rest', 'PanelSetting', 3);
  const music = control(s, 'sliders', 'MusicRow');
  must('the settings show a music slider', music);
  const y = music.y + music.height / 2;
  await fingers.press(1, music.x + music.width * 0.9, y);
  await nextFrame(page);
  await fingers.slide(page, 1, music.x + music.width * 0.3, y, 6);
  await fingers.lift(1);
  s = await waitFor(page, 'the slider to be let go', (x) => x.pointers === 0);
  const musicValue = control(s, 'sliders', 'MusicRow').value;
  check(
      'dragging the music slider sets it to about 30 %', Math.abs(musicValue - 0.3) < 0.08,
      musicValue.toFixed(3));
  const afterSlider = savedValue(await saved(page), 'MusicVolume');
  check(
      'the music volume is saved in localStorage at once',
      Math.abs(afterSlider - musicValue) < 1e-6, afterSlider);

  await tap(page, s, 'PanelSetting', 'BtnRate');
  s = await settled(page, 'the rate panel open and at rest', 'PanelRate', 5);
  await tap(page, s, 'PanelRate', 'Star4');
  s = await waitFor(
      page, 'the confirm button',
      (x) => x.buttons.some((b) => b.path.includes('PanelRate') && /Confirm/i.test(b.name)));
  s = await settled(page, 'the rate panel at rest with its confirm button', 'PanelRate', 6);
  const popup = context.waitForEvent('page', {timeout: kUiMs}).catch(() => null);
  await tap(page, s, 'PanelRate', s.buttons.find((b) => /Confirm/i.test(b.name)).name);
  const store = await popup;
  // A new tab starts at about:blank and then goes to the address.
  if (store) await store.waitForURL(/^https:/, {timeout: kUiMs}).catch(() => {});
  const storeUrl = store ? store.url() : '';
  check(
      'five stars open the store page in a new tab',
      storeUrl === 'https://play.google.com/store/apps/details?id=com.studio.stackrunner',
      storeUrl || 'no tab');
  await frontOnly(page);  // the store's tab hid the game
  for (const panel of ['PanelRate', 'PanelSetting']) {
    s = await nextFrame(page);
    if (controlsOf(s, `/${panel}/`).length === 0) continue;
    s = await settled(page, `${panel} at rest`, `/${panel}/`);
    const close = s.buttons.find((b) => b.path.includes(panel) && /Close|Exit/.test(b.name));
    if (close) {
      await page.touchscreen.tap(centre(close).x, centre(close).y);
      await waitFor(page, `${panel} to close`, (x) => controlsOf(x, `/${panel}/`).length === 0);
    }
  }

  begin('5. coins: a balance an earlier session saved shows when the game opens again');
  const kSeededGold = 1234;
  // Leaving the page writes the saves; the store is then edited with no game running, so
  // nothing of the game's can overwrite it.
  await page.goto(`${origin}${kBlank}`);
  await page.evaluate(([k, gold]) => {
    const store = JSON.parse(localStorage.getItem(k));
    store.values.Gold = {int: gold};
    localStorage.setItem(k, JSON.stringify(store));
  }, [storeKey, kSeededGold]);
  await page.goto(`${origin}/index.html`);
  s = await home(page, 'the home screen after the game was opened again');
  check(
      'the saved coin balance shows on the home screen', s.texts.includes(String(kSeededGold)),
      s.texts.join('|'));

  begin('6. sponsor video: an upgrade button plays it and grants the upgrade');
  const cubesBefore = cubes(s);
  await tap(page, s, 'UIBeforePlay', 'BtnIncreaseCube');
  s = await waitFor(page, 'the sponsor overlay', (x) => x.sponsor.visible);
  s = await nextFrame(page, s);
  report.states.sponsor = s;
  const sponsor = await shoot(page, '3-sponsor-video');
  check(
      'a video button shows the sponsor overlay with its countdown',
      s.texts.includes('Sponsor video') && s.sponsor.seconds > 0, s.sponsor.seconds);
  check(
      'sponsor screenshot: the overlay dims the game and shows its card',
      brightness(sponsor, screenArea(0, 0.02, 1, 0.05)) <
              brightness(homeShot, screenArea(0, 0.02, 1, 0.05)) - 30 &&
          share(sponsor, screenArea(0.2, 0.3, 0.6, 0.05), white) > 0.5);
  s = await waitFor(page, 'the sponsor video to end', (x) => !x.sponsor.visible);
  s = await eventually(page, (x) => atHome(x) && cubes(x) === cubesBefore + 1);
  check(
      'watching the video to the end grants the upgrade', cubes(s) === cubesBefore + 1,
      `${cubesBefore} -> ${cubes(s)}`);

  begin('7. run: a drag starts the run and steers; a second finger does not');
  s = await settled(page, 'the home screen after the video', 'UIBeforePlay', 3);
  const start = s.runner;
  must('the runner is on the track', start);
  const cx = kViewport.width / 2, cy = kViewport.height * 0.6;
  await fingers.press(1, cx, cy);
  await nextFrame(page);
  await fingers.slide(page, 1, cx + 45, cy, 5);
  s = await eventually(page, (x) => !x.texts.includes('DRAG TO START'));
  check(
      'a drag starts the run (the home layout goes)',
      s.texts !== undefined && !s.texts.includes('DRAG TO START'));
  const moving = s.runner;
  must('the runner is there once the run starts', moving);
  s = await eventually(
      page, (x) => x.runner && x.runner.z > moving.z + 1 && x.runner.x > start.x + 0.1);
  check(
      'the runner moves forward', s.runner?.z > moving.z + 1,
      `z ${moving.z.toFixed(2)} -> ${s.runner?.z.toFixed(2)}`);
  check(
      'the runner follows the finger to the right', s.runner?.x > start.x + 0.1,
      `x ${start.x.toFixed(2)} -> ${s.runner?.x.toFixed(2)}`);
  s = await nextFrame(page, s);
  report.states.run = s;
  const run = await shoot(page, '4-run');
  check(
      'run screenshot: the home buttons are gone', share(run, area(skin), purple) < 0.1,
      share(run, area(skin), purple).toFixed(2));
  check(
      'run screenshot: the view has moved on from the home screen',
      difference(run, homeShot, screenArea(0, 0.15, 1, 0.6)) > 8,
      difference(run, homeShot, screenArea(0, 0.15, 1, 0.6)).toFixed(1));

  // A second finger that slides left while the first holds still does not steer, however
  // long the runner then goes on.
  const held = (await state(page)).runner;
  await fingers.press(2, kViewport.width * 0.3, kViewport.height * 0.4);
  await nextFrame(page);
  await fingers.slide(page, 2, kViewport.width * 0.02, kViewport.height * 0.4, 6);
  s = await eventually(page, (x) => x.runner && x.runner.z > held.z + 1);
  check('the page follows both fingers', s.pointers === 2, s.pointers);
  check(
      'a second finger does not steer the runner', s.runner?.x >= held.x - 0.05,
      `x ${held.x.toFixed(2)} -> ${s.runner?.x.toFixed(2)} while finger 2 slid left, ` +
          `z ${held.z.toFixed(2)} -> ${s.runner?.z.toFixed(2)}`);
  await fingers.lift(2);
  s = await eventually(page, (x) => x.pointers === 1);
  check('lifting the second finger leaves the first one held', s.pointers === 1, s.pointers);
  await fingers.lift(1);
  s = await eventually(page, (x) => x.pointers === 0);
  check('lifting the last finger leaves none held', s.pointers === 0, s.pointers);

  begin('8. reload: the coin balance and the music setting are kept');
  await frontOnly(page);
  await page.reload();
  s = await home(page, 'the home screen after the reload');
  // The balance the page wrote when it was left (the run may have added coins after the
  // last save the test could read).
  const gold = savedValue(await saved(page), 'Gold');
  check('the coin balance is saved', gold >= kSeededGold, gold);
  check(
      'after a reload the coin balance is the one saved', s.texts.includes(String(gold)),
      `${gold} in ${s.texts.join('|')}`);
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await settled(page, 'the settings after the reload, at rest', 'PanelSetting', 3);
  report.states.settingsAfterReload = s;
  const kept = control(s, 'sliders', 'MusicRow').value;
  check(
      'after a reload the music setting is the same', Math.abs(kept - musicValue) < 1e-6,
      `${musicValue.toFixed(3)} -> ${kept.toFixed(3)}`);
  const settings = await shoot(page, '5-settings-after-reload');
  const bar = control(s, 'sliders', 'MusicRow');
  // The slider's fill reaches 30 %: its left part differs from its right part.
  const left = {
    x: (bar.x + bar.width * 0.05) * kScale,
    y: bar.y * kScale,
    width: bar.width * 0.15 * kScale,
    height: bar.height * kScale
  };
  const right = {
    x: (bar.x + bar.width * 0.7) * kScale,
    y: bar.y * kScale,
    width: bar.width * 0.25 * kScale,
    height: bar.height * kScale
  };
  check(
      'settings screenshot: the music slider is drawn filled to about a third',
      Math.abs(brightness(settings, left) - brightness(settings, right)) > 20,
      `${brightness(settings, left).toFixed(0)} vs ${brightness(settings, right).toFixed(0)}`);
  check(
      'no save problem was logged',
      !report.console.some((l) => l.startsWith('play') && /prefs:/.test(l)));
  // The game's log lines reach the console at their own level: info lines as info.
  check(
      'the game\'s info lines go to the console as info, not as warnings',
      report.console.some((l) => /^play info: \[info\] AdsManager:/.test(l)) &&
          !report.console.some((l) => /^play warning: \[info\]/.test(l)));
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

function measureSizes() {
  for (const file
           of ['stackrunner.wasm', 'stackrunner.data', 'stackrunner.js', 'index.html', 'page.js']) {
    const bytes = fs.readFileSync(path.join(site, file));
    report.sizes[file] = {
      bytes: bytes.length,
      gzip: zlib.gzipSync(bytes, {level: 9}).length,
      brotli: zlib.brotliCompressSync(bytes).length
    };
  }
  const total = (k) => Object.values(report.sizes).reduce((sum, s) => sum + s[k], 0);
  report.sizes.total = {bytes: total('bytes'), gzip: total('gzip'), brotli: total('brotli')};
  check(
      'the page is under 3 MB compressed (gzip)', report.sizes.total.gzip < 3e6,
      `${(report.sizes.total.gzip / 1e6).toFixed(2)} MB`);
}

// ---- main ----------------------------------------------------------------------------

async function main() {
  fs.mkdirSync(artifacts, {recursive: true});
  for (const f of fs.readdirSync(artifacts)) fs.rmSync(path.join(artifacts, f), {force: true});
  begin('0. the web build');
  must('the web build is there', fs.existsSync(path.join(site, 'stackrunner.wasm')), site);
  measureSizes();
  const {origin, server, log} = await serve(site);
  let browser = null;
  // The whole test has a bound too: a browser that stops answering must not hold CI.
  const watchdog = setTimeout(() => {
    check(`the test ends within ${kWholeMs / 60000} minutes`, false, `stuck in: ${step}`);
    writeReport();
    server.kill();
    bounded(browser ? browser.close() : Promise.resolve(), 10000, 'closing Chromium')
        .catch(() => {})
        .finally(() => process.exit(1));
  }, kWholeMs);
  try {
    browser = await chromium.launch(launchOptions(findChromium()));
    report.browser = browser.version();
    await measureLoads(browser, origin);
    await play(browser, origin);
  } catch (e) {
    check(`step "${step}" goes to its end`, false, e.message);
    if (livePage && !livePage.isClosed()) {
      const seen = await look(livePage);
      report.lastState = report.lastState ?? seen;
      console.log(`      the page then: ${describe(seen, 0)}`);
    }
    await Promise.all(failureShots);
  } finally {
    clearTimeout(watchdog);
    if (browser) await bounded(browser.close(), 30000, 'closing Chromium').catch(() => {});
    server.kill();
    report.serverLog = log().split('\n').filter((l) => / (4|5)\d\d /.test(l));
    writeReport();
  }
  const size = (f) => `${report.sizes[f].bytes} B (${report.sizes[f].gzip} gzip)`;
  console.log(
      `module up ${report.runtimeMedianMs} ms, game set up ${report.readyMedianMs} ms, ` +
      `first frame ${report.firstFrameMedianMs} ms, home screen ` +
      `${report.homeScreenMedianMs} ms (medians of ${report.loads.length} cold loads); ` +
      `${report.homeFramesPerSecond} frames/s on the home screen; wasm ` +
      `${size('stackrunner.wasm')}, data ${size('stackrunner.data')}`);
  console.log(
      `${failures === 0 ? 'every check passed' : `${failures} check(s) FAILED`}; ` +
      `artifacts in ${artifacts}`);
  process.exitCode = failures === 0 ? 0 : 1;
}

await main();
