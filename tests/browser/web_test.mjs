// The browser test of the web build: serves build/web/site on 127.0.0.1 and plays it in
// Debian's Chromium, driven through playwright-core, as a phone would (a 360 x 740 portrait
// screen with touch). Run by scripts/test-web (which builds the site first):
//
//   node tests/browser/web_test.mjs [--site DIR] [--artifacts DIR] [--chromium PATH]
//                                   [--only feel]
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
//   9. install: the manifest is valid (Chromium's own parser), served as
//      application/manifest+json, its icons are the sizes it says; the service worker caches
//      the whole build; a warm load (from that cache) is measured like the cold ones.
//  10. offline: the server is stopped and the browser goes offline: a reload starts the game
//      from the cache; it knows it is offline (no sponsor video, a video button shows none);
//      vibration switched off in the settings (saved) makes a whole level silent; switched
//      on again, the next level's run vibrates (the win or lose pattern at least). Back
//      online, the video is available again.
//  11. update: a second build (a changed page and module, its service worker written by the
//      build's own last step) is served while a run goes on: a half-copied server (the new
//      worker with an old file) installs nothing; the whole new build installs and waits,
//      the run goes on with the first build's files; the next start runs the second build,
//      every file of it, and the first build's cache is gone.
//  12. level 12: the game's own time per frame in WebAssembly with a full stack, beside the
//      native benchmark's figure when a release build is there (reported, not checked).
//  13. a video bought mid-run (map 2, no ball left): the page draws on, the game stands
//      still with its music paused, and goes on where it was once the video is closed.
//  14. steering: a thumb held still at a table of offsets; the runner's sideways speed and
//      travel at each (report.json "steering"), checked against the tuning's aims.
//  15. steering sweeps across the whole width of the lower third press no button.
//  16. pause tapped during the add-cube tutorial's freeze leaves the game frozen; the
//      taught button ends it.
//  17. a phone on its side: a "turn your phone" hint covers the page and the game waits
//      paused under it; upright again it plays on.
//  18. a computer's wide window: the game in a 9:16 column of the window's height, no hint.
//  19. replay: a new session (fresh saves): the settings' "save replay" link downloads the
//      replay so far; an upgrade's sponsor video is closed early with the overlay's close
//      button (no upgrade); then a drag starts a run and steers; the session's replay,
//      taken from the page, plays back headless (stackrunner-cli replay, the native build)
//      with every state hash equal: the web and native builds compute the same game.
//  20. analytics: with the reference collector (tools/collector) as the page's endpoint, a
//      visit's events reach it, marked as the web's; a visit while the collector fails
//      keeps its events, beacons them when the page is left, and the next visit delivers
//      them: every event once, numbered without a gap.
//  21. native replay: a session recorded by the native build (stackrunner-cli run --record:
//      a run that fails, the revival's sponsor video closed early with the overlay's close
//      button, the game in the background meanwhile) plays in the page
//      (stackrunnerPage.playReplay) with every state hash equal and the same events as the
//      native run, leaving the page's saves alone; the same replay with one hash changed is
//      reported at that frame in the command line's words.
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

import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {finishSite, kSiteFiles} from '../../app/web/FinishSite.mjs';
import {brightness, colourCount, decodePng, difference, share} from './png.mjs';
import {startServer} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

// ---- options -------------------------------------------------------------------------

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option('--site', path.join(root, 'build', 'web', 'site')));
const artifacts = path.resolve(option('--artifacts', path.join(here, 'artifacts')));
const cli = path.resolve(option('--cli', path.join(root, 'build', 'debug', 'stackrunner-cli')));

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

// Runs in every page before its own scripts: records the vibration calls (the browser's
// own call still runs) and the layout shifts.
function pageProbes() {
  const probes = window.stackrunnerTest = {vibrations: [], largestShift: 0, shifts: 0};
  const vibrate = Navigator.prototype.vibrate;
  Navigator.prototype.vibrate = function (pattern) {
    probes.vibrations.push(pattern);
    return vibrate ? vibrate.call(this, pattern) : true;
  };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      probes.largestShift = Math.max(probes.largestShift, e.value);
      probes.shifts += e.value;
    }
  }).observe({type: 'layout-shift', buffered: true});
}

async function newPhone(browser, origin, viewport = kViewport, alsoAllowed = []) {
  const context = await browser.newContext(
      {viewport, deviceScaleFactor: kScale, isMobile: true, hasTouch: true});
  context.setDefaultTimeout(kUiMs);
  context.setDefaultNavigationTimeout(kLoadMs);
  await context.addInitScript(pageProbes);
  // Nothing leaves the machine: other addresses (the store page) get a stand-in page.
  const allowed = (url) => [origin, ...alsoAllowed].some((o) => url.origin === o);
  await context.route(
      (url) => !allowed(url) || url.pathname === kBlank,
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

// The times of the load under way (from the start of the page's load, ms): module up, game
// set up, first frame, home screen; the largest layout shift and their sum.
async function loadTimes(page) {
  await waitFor(page, 'the home screen', atHome, kLoadMs);
  return page.evaluate(() => ({
                         // What the page fetched over the network (compressed bodies and
                         // headers; 0 for what a service worker answered).
                         transferBytes: performance.getEntriesByType('navigation')
                                            .concat(performance.getEntriesByType('resource'))
                                            .reduce((sum, e) => sum + (e.transferSize || 0), 0),
                         runtimeMs: Math.round(stackrunnerPage.runtimeMs),
                         readyMs: Math.round(stackrunnerPage.readyMs),
                         firstFrameMs: Math.round(stackrunnerPage.firstFrameMs),
                         homeScreenByMs: Math.round(performance.now()),
                         largestShift: stackrunnerTest.largestShift,
                         shifts: stackrunnerTest.shifts,
                       }));
}

/// Bytes the server sent since request number `from`, per encoding.
function wire(server, from) {
  const sent = {total: 0, files: {}};
  for (const r of server.requests.slice(from)) {
    sent.total += r.bytes;
    sent.files[r.path] = `${r.bytes} B${r.encoding ? ` ${r.encoding}` : ''}`;
  }
  return sent;
}

async function measureLoads(browser, server) {
  const origin = server.origin;
  for (let i = 0; i < 3; ++i) {
    begin(`1. load ${i + 1} of 3: a cold load to the home screen`);
    const context = await newPhone(browser, origin);
    const page = await context.newPage();
    livePage = page;
    watch(page, `load ${i + 1}`);
    const requestsBefore = server.requests.length;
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
    const timing = await loadTimes(page);
    timing.loadingHidden = await page.evaluate(() => document.getElementById('loading').hidden);
    if (i === 0) {
      check(
          'a loading message shows until the game draws',
          before.drawn || (before.shown && before.text.startsWith('Loading')), before.text);
      check('the loading message is gone once the game draws', timing.loadingHidden);
    }
    delete timing.loadingHidden;
    // What the server sent while the page loaded: the page's files, then the service
    // worker's own copy of the site (which a browser's HTTP cache answers with "304 Not
    // Modified"; the test's browser keeps no HTTP cache, so it is sent again here).
    timing.overTheWire = wire(server, requestsBefore);
    report.loads.push(timing);
    await Promise.all(failureShots);
    livePage = null;
    await context.close();
  }
  const median = (k) => report.loads.map((l) => l[k]).sort((a, b) => a - b)[1];
  report.runtimeMedianMs = median('runtimeMs');
  report.readyMedianMs = median('readyMs');
  report.firstFrameMedianMs = median('firstFrameMs');
  report.homeScreenMedianMs = median('homeScreenByMs');
  report.largestShiftCold = Math.max(...report.loads.map((l) => l.largestShift));
  report.coldTransferMedianBytes = median('transferBytes');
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
  report.touchToFrameMs = await touchToFrame(page);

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

  begin('9. a second world: the first level of another theme is shown and played');
  // The first level dressed in a theme other than the first level's (content/levels), saved
  // as reached with its tutorials done, as a player who got there would have it.
  const kSecondWorld = {level: 4, title: 'Hot floor'};
  await frontOnly(page);
  await page.goto(`${origin}${kBlank}`);
  await page.evaluate(([k, level]) => {
    const store = JSON.parse(localStorage.getItem(k));
    for (const key of ['CurrentLevel', 'CurrentLevelUI']) store.values[key] = {int: level};
    for (const key of ['IsTutAddCube', 'IsTutShootBall']) store.values[key] = {int: 1};
    localStorage.setItem(k, JSON.stringify(store));
  }, [storeKey, kSecondWorld.level]);
  await page.goto(`${origin}/index.html`);
  s = await home(page, 'the home screen of the second world');
  check(
      'the home screen shows the level and its name under LEVEL',
      s.texts.includes(String(kSecondWorld.level)) && s.texts.includes(kSecondWorld.title),
      s.texts.join('|'));
  const world = await shoot(page, '6-second-world');
  // Sky, ground, road and scenery all change with the theme: the picture behind the
  // interface differs from the first level's home screen.
  const backdrop = screenArea(0, 0.3, 1, 0.4);
  check(
      'second world screenshot: the world looks different from the first level\'s',
      difference(world, homeShot, backdrop) > 12, difference(world, homeShot, backdrop).toFixed(1));
  const from = s.runner;
  must('the runner is on the second world\'s track', from);
  await fingers.press(1, cx, cy);
  await nextFrame(page);
  await fingers.slide(page, 1, cx + 30, cy, 4);
  await fingers.lift(1);
  s = await eventually(page, (x) => x.runner && x.runner.z > from.z + 20, kLoadMs);
  check(
      'the second world\'s level is played: the runner runs on along its track',
      s.runner?.z > from.z + 20 && !s.texts?.includes('LEVEL FAILED'),
      `z ${from.z.toFixed(2)} -> ${s.runner?.z.toFixed(2)}`);
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

// ---- the installed web app -----------------------------------------------------------

const medianOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const tenths = (x) => Math.round(x * 10) / 10;

/// From a touch (or its move) to the end of the frame that took it, in ms and in frames of
/// the page's frame rate then (a frame here is the software renderer's, several times a
/// phone's): reported only.
async function touchToFrame(page) {
  const {delays, frames} =
      await page.evaluate(() => ({delays: stackrunnerPage.touchToFrameMs, frames: stackrunnerPage.frameMs}));
  const frameMs = medianOf(frames);
  return {
    median: tenths(medianOf(delays)),
    largest: tenths(Math.max(...delays)),
    touches: delays.length,
    frameMs: tenths(frameMs),
    medianFrames: tenths(medianOf(delays) / frameMs),
  };
}

/// The build id and file hashes a site's service worker was written with.
function builtWorker(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const build = JSON.parse(/const kBuild = ("[0-9a-f]+");/.exec(text)[1]);
  const files = JSON.parse(/const kFiles = (\{[\s\S]*?\n\});/.exec(text)[1]);
  return {build, files};
}

// Runs in the page: the build of the worker that controls it, the caches, and the SHA-256
// of every file of the site as the page gets it now.
async function pageBuild(names) {
  const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
  const controller = navigator.serviceWorker.controller;
  const build = controller ? await new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.build), {once: true});
    controller.postMessage('build');
  }) : null;
  const hashes = {};
  for (const name of names) {
    const body = await (await fetch(name)).arrayBuffer();
    hashes[name] = hex(await crypto.subtle.digest('SHA-256', body));
  }
  return {build, caches: (await caches.keys()).sort(), hashes,
          secondBuild: window.stackrunnerSecondBuild === true};
}

// Runs in the page: asks the browser to look for a new worker now and waits for what comes
// of it: 'installed' (a new build waits), 'redundant' (its install failed) or 'none'.
async function lookForUpdate() {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  const worker = registration.installing;
  if (!worker) return registration.waiting ? 'installed' : 'none';
  if (worker.state === 'installed' || worker.state === 'redundant') return worker.state;
  return new Promise((resolve) => worker.addEventListener('statechange', () => {
    if (worker.state === 'installed' || worker.state === 'redundant') resolve(worker.state);
  }));
}

// Runs in the page: waits until a service worker is active and its cache holds `count`
// files; gives the cache's name.
async function workerReady(count) {
  await navigator.serviceWorker.ready;
  for (;;) {
    for (const key of await caches.keys()) {
      if ((await (await caches.open(key)).keys()).length >= count) return key;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

const siteNames = kSiteFiles.map(([name]) => name);

async function install(browser, server) {
  const origin = server.origin;
  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'app');
  const cdp = await context.newCDPSession(page);

  begin('9. install: the manifest, its icons, the service worker and a warm load');
  await page.goto(`${origin}/index.html`);
  let s = await home(page, 'the home screen');
  const manifest = await cdp.send('Page.getAppManifest');
  check(
      'the manifest parses without an error or warning (Chromium\'s own reading)',
      manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0,
      `${manifest.url} ${JSON.stringify(manifest.errors)}`);
  const served = await page.evaluate(async () => {
    const r = await fetch('manifest.webmanifest', {cache: 'no-store'});
    return {type: r.headers.get('content-type'), text: await r.text()};
  });
  check(
      'the manifest is served as application/manifest+json',
      /^application\/manifest\+json/.test(served.type), served.type);
  const app = JSON.parse(served.text);
  check(
      'the manifest: a name, standalone, portrait, theme colours, starting in its scope',
      app.name === 'Stack Runner' && app.short_name && app.display === 'standalone' &&
          app.orientation === 'portrait' && /^#[0-9a-f]{6}$/i.test(app.theme_color) &&
          /^#[0-9a-f]{6}$/i.test(app.background_color) &&
          new URL(app.start_url, `${origin}/`).href.startsWith(new URL(app.scope, `${origin}/`).href),
      JSON.stringify({display: app.display, orientation: app.orientation, start: app.start_url}));
  const purposes = new Set();
  for (const icon of app.icons) {
    const png = decodePng(Buffer.from(await (await fetch(`${origin}/${icon.src}`)).arrayBuffer()));
    const [w, h] = icon.sizes.split('x').map(Number);
    check(
        `icon ${icon.src}: a ${icon.sizes} picture of the game's art`,
        png.width === w && png.height === h && colourCount(png) > 60,
        `${png.width} x ${png.height}, ${colourCount(png)} colours`);
    if (w >= 192) purposes.add(`${icon.purpose} ${w >= 512 ? 512 : 192}`);
  }
  check(
      'the icons phones ask for: 192 and 512 pixels, and a maskable one',
      purposes.has('any 192') && purposes.has('any 512') && purposes.has('maskable 512'),
      [...purposes].join(', '));
  const installable = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({error: e.message}));
  report.installability = installable;
  check(
      'Chromium finds nothing that stops the app being installed',
      Array.isArray(installable.installabilityErrors) &&
          installable.installabilityErrors.every((e) => e.errorId === 'in-incognito'),
      JSON.stringify(installable));

  const first = builtWorker(site);
  const cacheName = await bounded(
      page.evaluate(workerReady, siteNames.length), kLoadMs, 'the service worker caching the site');
  check('the service worker caches this build', cacheName === `stackrunner-${first.build}`, cacheName);

  // Three warm loads: the same phone again, everything from the worker's cache.
  const requestsBefore = server.requests.length;
  report.warmLoads = [];
  for (let i = 0; i < 3; ++i) {
    await frontOnly(page);
    await page.reload();
    report.warmLoads.push(await loadTimes(page));
  }
  const warm = {overTheWire: wire(server, requestsBefore)};
  for (const k of ['firstFrameMs', 'homeScreenByMs', 'largestShift', 'transferBytes'])
    warm[k] = report.warmLoads.map((l) => l[k]).sort((a, b) => a - b)[1];
  report.warmLoad = warm;
  const got = await page.evaluate(pageBuild, siteNames);
  check(
      'a second visit is answered by the service worker, every file of this build',
      got.build === first.build && siteNames.every((n) => got.hashes[n] === first.files[n].sha256),
      `${got.build}; ${siteNames.filter((n) => got.hashes[n] !== first.files[n].sha256).join(', ')}`);
  check(
      'a second visit downloads none of the game (only the browser\'s check for a new worker)',
      Object.keys(warm.overTheWire.files).every((p) => p.startsWith('/sw.js')),
      JSON.stringify(warm.overTheWire.files));

  begin('10. offline: the server stopped, the browser offline; the game starts and plays');
  await server.stop();
  await context.setOffline(true);
  await frontOnly(page);
  await page.reload();
  s = await home(page, 'the home screen with no network');
  check('offline: the game knows it (the browser\'s online state)', s.online === false, s.online);
  check('offline: no sponsor video is available', s.sponsor.available === false);
  const cubesBefore = cubes(s);
  await tap(page, s, 'UIBeforePlay', 'BtnIncreaseCube');
  s = await nextFrame(page, await nextFrame(page));
  check(
      'offline: a video button shows no sponsor video and grants nothing',
      !s.sponsor.visible && cubes(s) === cubesBefore, `${cubesBefore} -> ${cubes(s)}`);

  // Vibration on (as it starts): the level's end vibrates its own pattern.
  s = await setVibration(page, true);
  await page.evaluate(() => { stackrunnerTest.vibrations = []; });
  let end = await playLevel(page, 'vibration on');
  const endPattern = {won: [40, 60, 40, 60, 120], lost: [250, 90, 250]}[end];
  const sawEnd = (p) => stackrunnerTest.vibrations.some((v) => JSON.stringify(v) === p);
  if (endPattern) {
    await page.waitForFunction(sawEnd, JSON.stringify(endPattern), {timeout: kUiMs, polling: kPollMs})
        .catch(() => {});
  }
  let felt = await page.evaluate(() => stackrunnerTest.vibrations);
  report.vibrations = {end, felt};
  check(
      `vibration on: the level's end (${end}) vibrates its own pattern, through navigator.vibrate`,
      endPattern && felt.some((v) => JSON.stringify(v) === JSON.stringify(endPattern)),
      JSON.stringify(felt));
  check(
      'every vibration is short (under a second)',
      felt.every((v) => [].concat(v).reduce((a, b) => a + b, 0) < 1000), JSON.stringify(felt));

  // Off, saved while offline: the next start's whole level makes no call.
  await page.reload();
  s = await home(page, 'the home screen again, offline');
  s = await setVibration(page, false);
  check('the vibration switch is saved offline', savedValue(await saved(page), 'Vibration') === 0,
        JSON.stringify(savedValue(await saved(page), 'Vibration')));
  await page.evaluate(() => { stackrunnerTest.vibrations = []; });
  end = await playLevel(page, 'vibration off');
  s = await nextFrame(page);
  felt = await page.evaluate(() => stackrunnerTest.vibrations);
  check('vibration off: a whole level makes no vibration call', felt.length === 0,
        `${end}: ${JSON.stringify(felt)}`);

  begin('10b. back online: the video is available again');
  await server.start();
  await context.setOffline(false);
  s = await eventually(page, (x) => x.online === true && x.sponsor.available === true);
  check('back online: the game knows it and a video is available', s.online === true &&
        s.sponsor?.available === true, `${s.online} ${s.sponsor?.available}`);
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

/// Opens the settings, sets the vibration switch to `on` (a tap when it differs), closes
/// them; the home screen's state after.
async function setVibration(page, on) {
  let s = await settled(page, 'the home screen', 'UIBeforePlay', 3);
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await settled(page, 'the settings open and at rest', 'PanelSetting', 4);
  const label = () => s.texts.includes(on ? 'ON' : 'OFF');
  if (!label()) {
    await tap(page, s, 'PanelSetting', 'BtnVibrate');
    s = await waitFor(page, `the switch showing ${on ? 'ON' : 'OFF'}`,
                      (x) => x.texts.includes(on ? 'ON' : 'OFF'));
  }
  check(`the vibration switch shows ${on ? 'ON' : 'OFF'}`, label(), s.texts.join('|'));
  s = await settled(page, 'the settings at rest', 'PanelSetting', 4);
  await tap(page, s, 'PanelSetting', 'BtnExit');
  await waitFor(page, 'the settings to close', (x) => controlsOf(x, 'PanelSetting').length === 0);
  return settled(page, 'the home screen after the settings', 'UIBeforePlay', 3);
}

const endPanel = (x) => controlsOf(x, 'PanelWin').length ? 'won' :
    controlsOf(x, 'PanelLose').length ? 'lost' :
    controlsOf(x, 'PanelReturnCheckPoint').length ? 'failed, a revival offered' : null;
// The tutorials that stop a run until their button is tapped: hint, button.
const kTutorials = [['TAP TO ADD A CUBE!', 'BtnAddCube'], ['TAP TO SHOOT A BALL!', 'BtnShootBall']];
const tutorial = (x) => kTutorials.find(([hint]) => x.texts.includes(hint));

/// Starts the run with a finger that slides right and back (the runner ends where it
/// started), and lifts it.
async function startRun(page, what) {
  const fingers = new Fingers(await page.context().newCDPSession(page));
  const {width, height} = page.viewportSize();
  const cx = width / 2, cy = height * 0.6;
  await fingers.press(1, cx, cy);
  await nextFrame(page);
  await fingers.slide(page, 1, cx + 30, cy, 3);
  await fingers.slide(page, 1, cx, cy, 3);
  await fingers.lift(1);
  return waitFor(page, `${what}: the run starts`, (x) => !x.texts.includes('DRAG TO START'));
}

/// Starts a run and lets it go straight on to the level's end (a tutorial that stops it is
/// done on the way); 'won', 'lost' or 'failed, ...'.
async function playLevel(page, what) {
  await startRun(page, what);
  for (;;) {
    let s = await waitFor(page, `${what}: the level's end`, (x) => endPanel(x) || tutorial(x),
                          kLoadMs);
    if (endPanel(s)) return endPanel(s);
    const [hint, button] = tutorial(s);
    s = await settled(page, `${what}: the tutorial's button`, button);
    await tap(page, s, button, button);
    await waitFor(page, `${what}: the tutorial done`, (x) => !x.texts.includes(hint));
  }
}

/// A copy of the site in `dir` with `change` made to it and the build's last step run again
/// (the service worker written for the changed files, the compressed copies remade).
function rebuiltSite(dir, change) {
  fs.rmSync(dir, {recursive: true, force: true});
  fs.cpSync(site, dir, {recursive: true});
  change(dir);
  finishSite(dir);
  return dir;
}

async function update(browser, server, scratch) {
  const origin = server.origin;
  const context = await newPhone(browser, origin);
  let page = await context.newPage();
  livePage = page;
  watch(page, 'update');

  begin('11. update: a second build is served while a run goes on');
  // The second build: the page and the game's module changed.
  const second = rebuiltSite(path.join(scratch, 'second'), (dir) => {
    fs.appendFileSync(path.join(dir, 'page.js'), '\nwindow.stackrunnerSecondBuild = true;\n');
    fs.appendFileSync(path.join(dir, 'stackrunner.js'), '\n// the second build\n');
  });
  // A server caught half-way through copying it: the new worker and page, the old module.
  const half = rebuiltSite(path.join(scratch, 'half'), (dir) => {
    fs.copyFileSync(path.join(second, 'page.js'), path.join(dir, 'page.js'));
    fs.appendFileSync(path.join(dir, 'stackrunner.js'), '\n// the second build\n');
  });
  fs.copyFileSync(path.join(site, 'stackrunner.js'), path.join(half, 'stackrunner.js'));
  for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(half, `stackrunner.js${suffix}`), {force: true});
  const one = builtWorker(site), two = builtWorker(second);
  must('the two builds differ', one.build !== two.build && builtWorker(half).build !== one.build);

  server.setRoot(site);
  await page.goto(`${origin}/index.html`);
  let s = await home(page, 'the first build\'s home screen');
  await bounded(page.evaluate(workerReady, siteNames.length), kLoadMs, 'the first build cached');
  await frontOnly(page);
  await page.reload();  // now under the worker
  s = await home(page, 'the first build\'s home screen from its cache');
  s = await startRun(page, 'the first build');
  await page.evaluate(() => { window.stackrunnerSamePage = true; });

  server.setRoot(half);
  const halfResult = await bounded(page.evaluate(lookForUpdate), kLoadMs, 'the half-copied update');
  check('a server with files of two builds installs nothing', halfResult === 'redundant', halfResult);
  server.setRoot(second);
  const secondResult = await bounded(page.evaluate(lookForUpdate), kLoadMs, 'the update');
  check('the second build installs and waits', secondResult === 'installed', secondResult);
  const during = await page.evaluate(pageBuild, siteNames);
  check(
      'the running game stays on the first build, every file of it',
      during.build === one.build && !during.secondBuild &&
          siteNames.every((n) => during.hashes[n] === one.files[n].sha256),
      `${during.build}; ${siteNames.filter((n) => during.hashes[n] !== one.files[n].sha256)}`);
  // The same page goes on drawing the run (or its end, if the level was over by now).
  const z = s.runner.z, frame = s.frame;
  s = await eventually(page, (x) => x.frame > frame + 10 && (x.runner?.z > z || endPanel(x)));
  check(
      'the run goes on under the waiting update, in the same page',
      s.frame > frame + 10 && (s.runner?.z > z || endPanel(s)) &&
          await page.evaluate(() => window.stackrunnerSamePage === true),
      `frame ${frame} -> ${s.frame}, z ${z.toFixed(2)} -> ${s.runner?.z?.toFixed(2)}`);

  // The next start: the game closed, opened again once the browser has let the closed page
  // go (a close returns before that, and a page opened at once may still be the old one's).
  await page.close();
  page = await context.newPage();
  livePage = page;
  watch(page, 'update, next start');
  const handedOver = await workersSettled(page);
  check('the waiting build takes over once the old page is gone', handedOver, handedOver);
  await page.goto(`${origin}/index.html`);
  s = await home(page, 'the home screen at the next start');
  const after = await page.evaluate(pageBuild, siteNames);
  check(
      'the next start runs the second build, every file of it',
      after.build === two.build && after.secondBuild &&
          siteNames.every((n) => after.hashes[n] === two.files[n].sha256),
      `${after.build}; ${siteNames.filter((n) => after.hashes[n] !== two.files[n].sha256)}`);
  check('the first build\'s cache is gone', JSON.stringify(after.caches) ===
        JSON.stringify([`stackrunner-${two.build}`]), JSON.stringify(after.caches));
  server.setRoot(site);
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

/// Waits, from a page not of the site (about:blank, no client of its worker), until the
/// site's newest worker is the active one and none waits (the DevTools protocol's view of
/// the workers); false if that is not seen within the load bound.
async function workersSettled(page) {
  const cdp = await page.context().newCDPSession(page);
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', (e) => {
    for (const v of e.versions) versions.set(Number(v.versionId), v.status);
  });
  await cdp.send('ServiceWorker.enable');
  const settledNow = () => {
    const live = [...versions].filter(([, status]) => status !== 'redundant');
    return live.length > 0 && live.every(([, status]) => status === 'activated');
  };
  for (const end = Date.now() + kLoadMs; Date.now() < end; await sleep(kPollMs)) {
    if (settledNow()) break;
  }
  await cdp.send('ServiceWorker.disable');
  await cdp.detach();
  return settledNow();
}

/// The game's own time per frame on level 12 with a full stack (20 or 21 cubes), in WebAssembly,
/// and the native benchmark's figure for the same frame when a release build is there.
/// The phone is a third of the usual size here: the software renderer then draws near the
/// display's rate, so each frame steps about 1/60 s as the benchmark's frames do.
async function level12(browser, server) {
  const origin = server.origin;
  begin('12. level 12 with a full stack: the game\'s time per frame in WebAssembly');
  const small = {width: kViewport.width / 3, height: Math.round(kViewport.height / 3)};
  const context = await newPhone(browser, origin, small);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'level 12');
  await page.goto(`${origin}${kBlank}`);
  await page.evaluate((k) => localStorage.setItem(k, JSON.stringify({
    format: 1,
    values: Object.fromEntries(Object.entries({
      FirstPlay: 1, CurrentLevel: 12, CurrentLevelUI: 12, StartCubeNumber: 20, MaxCubeBonus: 3,
      MaxBallNum: 1, IsTutAddCube: 1, IsTutShootBall: 1
    }).map(([key, v]) => [key, {int: v}]))
  })), storeKey);
  await page.goto(`${origin}/index.html`);
  await home(page, 'the home screen of level 12');
  // Runs until the frames with the full stack add up to 3 s of game time (6 runs at most):
  // a wall soon takes a cube, and a retry from the pause panel starts with 21 again.
  let frames = 0, stepMs = 0, seconds = 0, runs = 0;
  while (seconds < 3 && runs < 6) {
    const run = await fullStackWindow(page, `level 12, run ${++runs}`);
    frames += run.frames;
    stepMs += run.stepMs;
    seconds += run.seconds;
    const s = await waitFor(page, 'the pause button at rest, or the run\'s end',
                            (x) => endPanel(x) || controlsOf(x, 'BtnPause').some((c) => !c.moving));
    if (endPanel(s)) break;
    await tap(page, s, 'BtnPause');
    await tap(page, await settled(page, 'the pause panel at rest', 'PanelPause', 3), 'PanelPause',
              'BtnRetry');
    // The retry rebuilds the map: a new runner at the start, waiting for a drag.
    await waitFor(page, 'the level again',
                  (x) => !controlsOf(x, 'PanelPause').length && x.runner?.z < 0.5);
  }
  // The benchmark steps 1/60 s a frame; a longer frame here steps more physics, so the
  // figure compared is the time per 1/60 s of game time (per frame beside it).
  const native = nativeFrame();
  const wasm = seconds > 0 ? Math.round(stepMs / (seconds * 60) * 1000) : null;
  report.wasmFrame = {
    viewport: `${small.width}x${small.height}`,
    runs,
    frames,
    gameSeconds: tenths(seconds),
    framesPerSecondOfGame: seconds > 0 ? tenths(frames / seconds) : null,
    microsecondsPerFrame: frames > 0 ? Math.round(stepMs / frames * 1000) : null,
    microseconds: wasm,
    native,
    ratio: native?.microseconds && wasm ? tenths(wasm / native.microseconds) : null,
  };
  check('the game stepped frames with the full stack', frames > 0, frames);
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

/// Starts a run on the level shown and measures the frames while its stack holds 20 or 21
/// cubes (the start's 20, 21 after the first pickup; 600 frames at most): the stack and the
/// page's step counters are read in one go, so the frames between the first and the last
/// look that saw 20 or more all ran with them.
const kFullStack = 21;
async function fullStackWindow(page, what) {
  await startRun(page, what);
  // 20 cubes at the start, 21 with the first pickup; a wall may come first.
  const s = await waitFor(page, `${what}: the run with 20 or more cubes`,
                          (x) => endPanel(x) || !x.runner || x.runner.cubes >= kFullStack - 1);
  if (!(s.runner?.cubes >= kFullStack - 1)) return {frames: 0, stepMs: 0, seconds: 0};
  const look = () => page.evaluate(() => {
    const x = stackrunnerPage.state();
    return {cubes: x.runner?.cubes, ms: stackrunnerPage.stepMs, n: stackrunnerPage.steps,
            t: stackrunnerPage.gameSeconds};
  });
  const from = await look();
  let to = from;
  for (const end = Date.now() + kLoadMs; Date.now() < end && to.n - from.n < 600;) {
    const now = await look();
    if (!(now.cubes >= kFullStack - 1)) break;
    to = now;
    await sleep(kPollMs);
  }
  return {frames: to.n - from.n, stepMs: to.ms - from.ms, seconds: to.t - from.t};
}

/// The native game frame on the same machine, now (bench GameFrameFullStack of a release
/// build, the median of three repetitions): {microseconds, wallMicroseconds, level}; null without a release
/// benchmark binary (`cmake --preset release && cmake --build build/release --target
/// stackrunner_bench`).
function nativeFrame() {
  const bench = path.join(root, 'build', 'release', 'bench', 'stackrunner_bench');
  if (!fs.existsSync(bench)) return null;
  const run = spawnSync(
      bench,
      ['--benchmark_filter=GameFrameFullStack$', '--benchmark_format=json',
       '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true'],
      {encoding: 'utf8', timeout: 5 * 60000,
       env: {...process.env, STACKRUNNER_BENCH_CONTENT: path.join(root, 'content')}});
  try {
    const b = JSON.parse(run.stdout).benchmarks.find((x) => x.aggregate_name === 'median');
    const perUnit = {ns: 1e-3, us: 1, ms: 1e3}[b.time_unit];
    // CPU time is the figure (other processes' bursts stay out of it); the wall time too,
    // since the page's step times are wall times.
    return {microseconds: tenths(b.cpu_time * perUnit), wallMicroseconds: tenths(b.real_time * perUnit),
            level: b.level};
  } catch {
    return null;
  }
}

// The sizes of what a first load fetches, as the build wrote them: each file and its
// pre-compressed copies (the file itself where none was worth keeping).
// ---- analytics -----------------------------------------------------------------------

/// The reference collector on a free port; {url, origin, mode(m), stats(), events(), stop()}.
async function startCollector() {
  const out = path.join(artifacts, 'collected.jsonl');
  const collector = spawn(
      'python3',
      [path.join(root, 'tools', 'collector', 'collector.py'), '--out', out, '--port', '0'],
      {stdio: ['ignore', 'pipe', 'pipe']});
  let said = '', log = '';
  collector.stdout.on('data', (d) => {
    said += d;
  });
  collector.stderr.on('data', (d) => {
    log += d;
  });
  const start = Date.now();
  while (!/http:\/\/\S+\n/.test(said) && Date.now() - start < kUiMs) await sleep(kPollMs);
  const url = /(http:\/\/\S+)\n/.exec(said)?.[1];
  if (!url) {
    collector.kill();
    throw new Error(`the collector did not start: ${said} ${log}`);
  }
  const base = url.replace(/\/events$/, '');
  const ask = async (where, body) =>
      (await fetch(base + where, {method: 'POST', body: JSON.stringify(body)})).json();
  return {
    url,
    origin: new URL(url).origin,
    mode: (mode) => ask('/control', {mode}),
    stats: () => ask('/stats', {}),
    events: () => fs.existsSync(out) ?
        fs.readFileSync(out, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l)) :
        [],
    log: () => log,
    stop: () => collector.kill()
  };
}

/// Waits (bounded) until `test` holds for what the collector has; returns its events.
async function collected(collector, what, test) {
  const start = Date.now();
  for (;;) {
    const events = collector.events();
    const stats = await collector.stats();
    if (test(events, stats)) return events;
    if (Date.now() - start > kUiMs)
      throw new Error(`${what}: not seen within ${kUiMs / 1000} s; the collector has ` +
                      `${JSON.stringify(stats)}, seqs ${events.map((e) => e.seq)}`);
    await sleep(kPollMs);
  }
}

async function analytics(browser, origin) {
  begin('20. analytics: events reach the collector, and what a closed page kept goes next visit');
  const collector = await startCollector();
  try {
    const context = await newPhone(browser, origin, kViewport, [collector.origin]);
    await context.addInitScript((endpoint) => {
      window.stackrunnerConfig = {analyticsEndpoint: endpoint};
      // Each beacon the page hands to the browser is counted (kept across visits).
      const send = navigator.sendBeacon.bind(navigator);
      navigator.sendBeacon = (url, data) => {
        localStorage.setItem('test.beacons', String(Number(localStorage.getItem('test.beacons')) + 1));
        return send(url, data);
      };
    }, collector.url);
    const page = await context.newPage();
    livePage = page;
    watch(page, 'analytics');

    await page.goto(origin + '/');
    await home(page, 'the first visit\'s home screen');
    let events = await collected(collector, 'the first visit\'s app opening', (e) => e.length >= 1);
    check('a visit\'s events reach the collector, marked as the web\'s',
          events[0].event === 'app_open' && events[0].platform === 'web' && events[0].seq === 1,
          JSON.stringify(events[0]));

    await collector.mode('fail');
    await page.goto(origin + kBlank);
    await page.goto(origin + '/');
    await home(page, 'the home screen of a visit while the collector fails');
    await collected(collector, 'an upload refused', (e, stats) => stats.failed >= 1);
    await page.goto(origin + kBlank);  // left: the page beacons what it kept
    const beacons = await page.evaluate(() => Number(localStorage.getItem('test.beacons')));
    check('leaving the page hands what it kept to the browser\'s beacon', beacons >= 1, beacons);
    const waiting = await page.evaluate(
        () => JSON.parse(localStorage.getItem('stackrunner.analytics') || '{}').events?.length);
    check('the refused events stay in the page\'s storage', waiting >= 1, waiting);

    await collector.mode('ok');
    await page.goto(origin + '/');
    await home(page, 'the home screen of the next visit');
    events = await collected(collector, 'the kept events and the new visit\'s', (e) => e.length >= 3);
    check('the next visit delivers what the closed page kept: every event once, no gap',
          JSON.stringify(events.map((e) => e.seq)) === '[1,2,3]',
          events.map((e) => `${e.seq} ${e.event}`).join(', '));
    check('one install, a session per visit',
          new Set(events.map((e) => e.installId)).size === 1 &&
              new Set(events.map((e) => e.sessionId)).size === 3);
    await page.waitForFunction(
        () => JSON.parse(localStorage.getItem('stackrunner.analytics') || '{}').events?.length === 0,
        null, {polling: kPollMs, timeout: kUiMs});
    check('delivered events leave the page\'s storage', true);
    livePage = null;
    await context.close();
  } finally {
    report.collectorLog = collector.log().split('\n').slice(-20);
    collector.stop();
  }
}

function measureSizes() {
  const size = (file) => fs.existsSync(file) ? fs.statSync(file).size : null;
  for (const [file] of kSiteFiles.concat([['sw.js']])) {
    const bytes = size(path.join(site, file));
    report.sizes[file] = {
      bytes,
      gzip: size(path.join(site, `${file}.gz`)) ?? bytes,
      brotli: size(path.join(site, `${file}.br`)) ?? bytes
    };
  }
  const total = (k) => Object.values(report.sizes).reduce((sum, s) => sum + s[k], 0);
  report.sizes.total = {bytes: total('bytes'), gzip: total('gzip'), brotli: total('brotli')};
  check(
      'the page is under 3 MB compressed (gzip)', report.sizes.total.gzip < 3e6,
      `${(report.sizes.total.gzip / 1e6).toFixed(2)} MB`);
  // A first load: the page, the game's module and content, the manifest and the icon a
  // browser shows, brotli where the server has it.
  const firstLoad = ['index.html', 'page.js', 'stackrunner.js', 'stackrunner.wasm',
                     'stackrunner.data', 'manifest.webmanifest', 'icon-192.png'];
  report.sizes.firstLoadBrotli = firstLoad.reduce((sum, f) => sum + report.sizes[f].brotli, 0);
  check(
      'a first load is under 700 kB with brotli', report.sizes.firstLoadBrotli < 700e3,
      `${Math.round(report.sizes.firstLoadBrotli / 1000)} kB`);
}

// ---- feel: a run on map 2 as a player's thumb plays it -------------------------------

// Saves for it: map 2 with both in-run buttons, a tall stack to start with (so the walls
// of the first straight end nothing while the thumb is measured) and no balls at all, so
// the ball button plays a video.
const kFeelSaves = {
  FirstPlay: 1, CurrentLevel: 2, CurrentLevelUI: 2, MaxCubeBonus: 3, CubeBonus: 3,
  MaxBallNum: 0, BallNum: 0, IsTutAddCube: 1, IsTutShootBall: 1, StartCubeNumber: 8
};

/// Opens the game on `saves` (the store written while no game runs) at its home screen.
async function openWith(page, origin, saves) {
  await page.goto(`${origin}${kBlank}`);
  await page.evaluate(([k, values]) => {
    const store = {format: 1, values: {}};
    for (const [key, value] of Object.entries(values)) store.values[key] = {int: value};
    localStorage.setItem(k, JSON.stringify(store));
  }, [storeKey, saves]);
  await page.goto(`${origin}/index.html`);
  return home(page, 'the home screen of map 2');
}

/// A short drag in the middle of the road starts the run; the state once it runs.
async function dragToRun(page, fingers) {
  const x = kViewport.width / 2, y = kViewport.height * 0.5;
  await fingers.press(1, x, y);
  await nextFrame(page);
  await fingers.slide(page, 1, x + 20, y, 2);
  await fingers.lift(1);
  return waitFor(
      page, 'the run under way',
      (s) => s.runner && !s.texts.includes('DRAG TO START') &&
          controlsOf(s, 'UIPlay/BtnShootBall').length > 0);
}

/// A run on map 2 from a freshly opened page; the state once it runs.
async function freshRun(page, fingers, origin) {
  await openWith(page, origin, kFeelSaves);
  return dragToRun(page, fingers);
}

async function videoMidRun(page, fingers) {
  begin('13. a video bought mid-run: the game waits under it and goes on where it was');
  let s = await dragToRun(page, fingers);
  const started = s.runner;
  s = await waitFor(page, 'the runner some way on', (x) => x.runner && x.runner.z > started.z + 2);
  await tap(page, s, 'UIPlay', 'BtnShootBall');
  const under = await waitFor(page, 'the sponsor overlay over the run', (x) => x.sponsor.visible);
  s = await waitFor(
      page, 'the countdown to go on',
      (x) => !x.sponsor.visible || (x.sponsor.seconds < under.sponsor.seconds && x.frame > under.frame + 3));
  report.states.videoMidRun = s;
  check(
      'under a video the page draws on while the game stands still (no game frame, no game ' +
          'time, the runner where it was)',
      s.sponsor.visible && s.frame > under.frame && s.gameFrame === under.gameFrame &&
          s.time === under.time && s.runner?.x === under.runner?.x && s.runner?.z === under.runner?.z,
      `frames ${under.frame} -> ${s.frame}, game frames ${under.gameFrame} -> ${s.gameFrame}, ` +
          `runner z ${under.runner?.z.toFixed(3)} -> ${s.runner?.z.toFixed(3)}`);
  check('the music is paused under the video', s.music === false);
  const close = s.buttons.find((b) => b.path.includes('SponsorOverlay') && b.name === 'Close');
  must('the overlay\'s close button is on screen', close);
  await page.touchscreen.tap(centre(close).x, centre(close).y);
  s = await waitFor(page, 'the overlay to close', (x) => !x.sponsor.visible);
  s = await waitFor(page, 'the run to go on', (x) => x.runner && x.runner.z > under.runner.z + 1);
  check(
      'closed, the run goes on from where it stood', s.gameFrame > under.gameFrame && s.music,
      `runner z ${under.runner.z.toFixed(2)} -> ${s.runner.z.toFixed(2)}, music ${s.music}`);
}

// The steering table: a thumb held still at each offset (CSS pixels) from where it went
// down, for about kHoldSeconds of game time. The runner's sideways speed is its travel over
// the game time it was held; "travel" is that speed over kHoldSeconds (a held stick moves
// the runner on until the road's edge stops it, so a hold is cut short near the edge).
const kSteerOffsets = [4, 8, 12, 16, 24, 32, 40, 50, 60];
const kHoldSeconds = 0.5;
const kRoadEdge = 1.99;  // |side| the road's limit (2) holds the runner at

// True when the runner ran on along one straight from `a` to `b`, steering all the way:
// its sideways travel is then its travel across the heading (a turn moves it on both world
// axes at once and locks the steering; a run that ended does not go forward).
function oneStraight(a, b) {
  const dx = Math.abs(b.runner.x - a.runner.x), dz = Math.abs(b.runner.z - a.runner.z);
  const ds = Math.abs(b.runner.side - a.runner.side);
  const forward = Math.max(dx, dz);
  return a.runner.steers && b.runner.steers && a.runner.heading === b.runner.heading &&
      Math.abs((dz > dx ? dx : dz) - ds) < 0.05 && forward > 3 * (b.time - a.time);
}

/// A runner that steers: waits out a turn; a run that is over (the finish crossed, or lost)
/// is started again on a fresh page, as a slow machine's holds can use up the whole map.
async function steerableRun(page, fingers, origin) {
  let s = await waitFor(page, 'the run under way', (x) => x.runner && x.pointers === 0);
  const since = s.time, scene = s.scene, wallDeadline = Date.now() + 20000 * kSlow;
  // A turn locks the steering for about 0.6 s of game time; a panel may stop game time.
  s = await waitFor(
      page, 'the runner steering again',
      (x) => !x.runner || x.runner.steers || x.time > since + 3 || x.scene !== scene ||
          Date.now() > wallDeadline);
  return s.runner?.steers ? s : freshRun(page, fingers, origin);
}

async function holdSteer(page, fingers, origin, offset) {
  const x = kViewport.width / 2, y = kViewport.height * 0.45;
  let s = await steerableRun(page, fingers, origin);
  // Towards the side with more room, so the held time is not cut short by the edge.
  const dir = s.runner.side > 0 ? -1 : 1;
  await fingers.press(1, x, y);
  s = await nextFrame(page, s);
  await fingers.move(1, x + dir * offset, y);
  // Every frame drawn while the thumb is held; the hold is measured up to the last one the
  // road's edge had not stopped (a slow frame can carry the runner into it).
  const from = await nextFrame(page, s);
  let to = from;
  for (let z = from; z.time < from.time + kHoldSeconds && Math.abs(z.runner.side) <= 1.6;) {
    z = await nextFrame(page, z);
    if (!z.runner) break;
    if (Math.abs(z.runner.side) < kRoadEdge || to === from) to = z;
  }
  await fingers.lift(1);
  await waitFor(page, 'the finger lifted', (z) => z.pointers === 0);
  const held = to.time - from.time;
  const speed = held > 0 && to.runner ? Math.abs(to.runner.side - from.runner.side) / held : 0;
  return {ok: !!to.runner && oneStraight(from, to) && held > 0, speed, held};
}

async function steeringTable(page, fingers, origin) {
  begin('14. steering: a thumb held at each offset, and the runner\'s sideways travel');
  const rows = [];
  for (const offset of kSteerOffsets) {
    // A hold on a straight while the run goes on; one slower than the offset before it is
    // held again (a wall or a corner met during a hold only ever slows the runner), and the
    // faster kept.
    let m = null;
    for (let tries = 0; tries < 4; ++tries) {
      const h = await holdSteer(page, fingers, origin, offset);
      if (!m || (h.ok && (!m.ok || h.speed > m.speed))) m = h;
      const before = rows.length ? rows[rows.length - 1].speed : 0;
      if (m.ok && (m.speed >= before - 0.1 || tries >= 1)) break;
    }
    rows.push({
      offsetPx: offset,
      heldSeconds: Number(m.held.toFixed(3)),
      speed: Number(m.speed.toFixed(2)),
      travel: Number(Math.min(m.speed * kHoldSeconds, 4).toFixed(2)),
      measured: m.ok
    });
  }
  report.steering = {holdSeconds: kHoldSeconds, unit: 'world units (a lane is 1)', rows};
  console.log(`      offset px | held s | sideways u/s | travel in ${kHoldSeconds} s`);
  for (const r of rows)
    console.log(`      ${String(r.offsetPx).padStart(9)} | ${r.heldSeconds.toFixed(2).padStart(6)} | ` +
                `${r.speed.toFixed(2).padStart(12)} | ${r.travel.toFixed(2)}${r.measured ? '' : ' (turn)'}`);
  const at = (px) => rows.find((r) => r.offsetPx === px);
  check('every offset was measured on a straight', rows.every((r) => r.measured));
  check('a wobble of 4 px moves nothing', at(4).speed < 0.05, at(4).speed);
  check(
      'a small offset (12 px) is a slow correction: under a lane a second', at(12).speed < 1,
      at(12).speed);
  check(
      'a full sweep (60 px) crosses two lanes in under half a second', at(60).speed > 4,
      at(60).speed);
  check(
      'the runner goes faster the further the thumb is held',
      rows.every((r, i) => i === 0 || r.speed >= rows[i - 1].speed - 0.1));
}

// A thumb steering across the whole width of the lower third, from either edge, presses
// no button: no video starts (the ball button buys one here) and no cube is added.
async function sweepPressesNothing(page, fingers) {
  begin('15. steering sweeps across the lower third press no button');
  let s = await waitFor(page, 'the run under way', (x) => x.runner && x.pointers === 0);
  const bonusBefore = s.cubeBonus;
  const pressed = [];
  for (const yShare of [0.7, 0.8, 0.9, 0.97])
    for (const [from, to] of [[0.01, 0.99], [0.99, 0.01]]) {
      const y = kViewport.height * yShare;
      await fingers.press(1, kViewport.width * from, y);
      s = await nextFrame(page);
      s = await fingers.slide(page, 1, kViewport.width * to, y, 6);
      await fingers.lift(1);
      s = await waitFor(page, 'the finger lifted', (x) => x.pointers === 0);
      s = await nextFrame(page, s);
      if (s.sponsor.visible || s.timeScale === 0 || s.cubeBonus !== bonusBefore)
        pressed.push(`${from < to ? 'left to right' : 'right to left'} at ${yShare * 100} %`);
      if (s.sponsor.visible) {
        const close = s.buttons.find((b) => b.path.includes('SponsorOverlay') && b.name === 'Close');
        if (close) await page.touchscreen.tap(centre(close).x, centre(close).y);
        await waitFor(page, 'the overlay to close', (x) => !x.sponsor.visible);
      }
    }
  const inRun = ['BtnAddCube', 'BtnShootBall'].map((n) => control(s, 'buttons', 'UIPlay', n));
  const thumbZone = kViewport.height * 2 / 3;
  check(
      'the in-run buttons are above the lower third',
      inRun.every((b) => b && b.y + b.height <= thumbZone),
      inRun.map((b) => b && `${b.name} ${Math.round(b.y)}..${Math.round(b.y + b.height)}`).join(', '));
  check('a full-width steering sweep presses nothing', pressed.length === 0, pressed.join(', '));
}

// Map 2 with the add-cube lesson still to come: past the first flag the game freezes
// over the add-cube button. A tap on pause then leaves it frozen; the taught button ends it.
async function pauseInTutorial(page, fingers) {
  begin('16. pause during the add-cube tutorial leaves it frozen');
  let s = await dragToRun(page, fingers);
  const pause = control(s, 'buttons', 'UIPlay', 'BtnPause');
  must('the pause button is on screen', pause);
  const taught = 'TAP TO ADD A CUBE!';
  s = await waitFor(
      page, 'the tutorial freeze', (x) => x.timeScale === 0 && x.texts.includes(taught), kLoadMs);
  await page.touchscreen.tap(centre(pause).x, centre(pause).y);
  s = await nextFrame(page, await nextFrame(page, s));
  s = await nextFrame(page, s);
  check(
      'a tap on pause leaves the tutorial frozen, its hint up and no pause dialog',
      s.timeScale === 0 && s.texts.includes(taught) && controlsOf(s, 'PanelPause').length === 0,
      `time scale ${s.timeScale}, ${s.texts.join('|')}`);
  await tap(page, s, 'UIPlay', 'BtnAddCube');
  s = await eventually(page, (x) => x.timeScale === 1 && !x.texts.includes(taught));
  check('the taught button ends the freeze', s.timeScale === 1, s.timeScale);
}

async function feel(browser, origin) {
  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'feel');
  const fingers = new Fingers(await context.newCDPSession(page));
  await openWith(page, origin, kFeelSaves);
  await videoMidRun(page, fingers);
  await freshRun(page, fingers, origin);
  await steeringTable(page, fingers, origin);
  await freshRun(page, fingers, origin);
  await sweepPressesNothing(page, fingers);
  await openWith(page, origin, {...kFeelSaves, IsTutAddCube: 0});
  await pauseInTutorial(page, fingers);
  await Promise.all(failureShots);
  livePage = null;
  await context.close();
}

// ---- turned: a phone on its side, and a computer's wide window -------------------------

const turnHint = (page) => page.evaluate(() => {
  const hint = document.getElementById('turn');
  return !!hint && !hint.hidden && getComputedStyle(hint).display !== 'none' ? hint.textContent : '';
});

async function turned(browser, origin) {
  begin('17. a phone on its side: a "turn your phone" hint, the game paused under it');
  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'turned');
  await page.setViewportSize({width: kViewport.height, height: kViewport.width});
  await page.goto(`${origin}/index.html`);
  let s = await waitFor(page, 'the game up', (x) => x.frame > 5, kLoadMs);
  const hint = await turnHint(page);
  check('sideways, the page shows the turn-your-phone hint', /turn your phone/i.test(hint), hint);
  const later = await waitFor(page, 'more frames drawn', (x) => x.frame > s.frame + 10);
  check(
      'sideways, the game waits paused under the hint (frames drawn, no game frame)',
      later.gameFrame === s.gameFrame, `game frames ${s.gameFrame} -> ${later.gameFrame}`);
  await page.setViewportSize(kViewport);
  s = await eventually(page, (x) => x.gameFrame > later.gameFrame + 10);
  check('turned upright, the hint goes', (await turnHint(page)) === '');
  check('turned upright, the game goes on', s.gameFrame > later.gameFrame, s.gameFrame);
  await context.close();

  begin('18. a computer\'s wide window: the game in its 9:16 column, no hint');
  const desk = await browser.newContext({viewport: {width: 1280, height: 720}});
  const deskPage = await desk.newPage();
  livePage = deskPage;
  watch(deskPage, 'desktop');
  await deskPage.goto(`${origin}/index.html`);
  s = await waitFor(deskPage, 'the game up', (x) => x.frame > 5, kLoadMs);
  const box = await deskPage.locator('canvas').boundingBox();
  check(
      'a wide window shows the game in a 9:16 column the window\'s height',
      Math.abs(box.height - 720) < 2 && Math.abs(box.width / box.height - 9 / 16) < 0.01,
      `${box.width} x ${box.height}`);
  check('a wide window shows no turn hint', (await turnHint(deskPage)) === '');
  const on = await waitFor(deskPage, 'game frames', (x) => x.gameFrame > s.gameFrame + 5);
  check('a wide window plays on', on.gameFrame > s.gameFrame);
  livePage = null;
  await desk.close();
}

// ---- main ----------------------------------------------------------------------------

// Runs the native `stackrunner-cli` with `args`; its exit code and output.
function runCli(args) {
  const r = spawnSync(cli, args, {encoding: 'utf8', maxBuffer: 256 << 20, timeout: kUiMs});
  return {code: r.error ? -1 : r.status, out: r.stdout ?? '', err: r.error ? r.error.message : r.stderr ?? ''};
}

async function replayed(browser, origin) {
  begin('19. replay: a session in the page plays back headless with every hash equal');
  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'replay');
  const fingers = new Fingers(await context.newCDPSession(page));
  await page.goto(`${origin}/index.html`);
  let s = await home(page, 'the home screen of a first launch');
  // The settings' link downloads the replay so far.
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await settled(page, 'the settings open and at rest', 'PanelSetting', 4);
  const downloading = page.waitForEvent('download', {timeout: kUiMs});
  await tap(page, s, 'PanelSetting', 'BtnReplay');
  const download = await downloading;
  const saved = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
  check(
      'the settings\' "save replay" link downloads the session\'s replay',
      saved.replay === 1 && saved.frames > 0,
      `${download.suggestedFilename()}: ${saved.frames} frames`);
  s = await waitFor(page, 'the link to say so', (x) => x.texts.includes('REPLAY SAVED'));
  await tap(page, s, 'PanelSetting', 'BtnExit');
  await waitFor(page, 'the settings to close', (x) => controlsOf(x, 'PanelSetting').length === 0);
  s = await settled(page, 'the home screen after the settings', 'UIBeforePlay', 3);
  // An upgrade's sponsor video, closed early with the overlay's close button: the game
  // stands in the background meanwhile, and no upgrade comes of it.
  const cubesBefore = cubes(s);
  await tap(page, s, 'UIBeforePlay', 'BtnIncreaseCube');
  const shown = await waitFor(page, 'the sponsor overlay', (x) => x.sponsor.visible);
  s = await waitFor(page, 'the countdown to go on',
                    (x) => x.sponsor.visible && x.sponsor.seconds < shown.sponsor.seconds);
  const close = s.buttons.find((b) => b.path.includes('SponsorOverlay') && b.name === 'Close');
  must('the overlay\'s close button is on screen', close);
  await page.touchscreen.tap(centre(close).x, centre(close).y);
  await waitFor(page, 'the overlay to close', (x) => !x.sponsor.visible);
  s = await settled(page, 'the home screen after the video', 'UIBeforePlay', 3);
  check('a video closed early grants no upgrade', cubes(s) === cubesBefore,
        `${cubesBefore} -> ${cubes(s)}`);
  const start = s.runner;
  must('the runner is on the track', start);
  const cx = kViewport.width / 2, cy = kViewport.height * 0.6;
  await fingers.press(1, cx, cy);
  await nextFrame(page);
  await fingers.slide(page, 1, cx + 40, cy, 5);
  s = await eventually(page, (x) => x.runner && x.runner.z > start.z + 4);
  await fingers.slide(page, 1, cx - 30, cy, 8);
  s = await eventually(page, (x) => x.runner && x.runner.z > start.z + 10);
  await fingers.lift(1);
  // Long enough that a video watched to its end in place of the closed one (the scripted
  // stand-in headless playback once used) would have paid out within the session. Counted
  // in drawn frames, which a loaded machine draws a few a second: a longer deadline.
  s = await waitFor(page, 'two more seconds of the run, six since the video',
                    (x) => x.frame >= s.frame + 120 && x.frame >= shown.frame + 360, 4 * kUiMs);
  const text = await page.evaluate(() => stackrunnerPage.replay());
  await context.close();
  must('the page gives its replay', typeof text === 'string' && text.startsWith('{'));
  const file = path.join(artifacts, 'web-session.replay.json');
  fs.writeFileSync(file, text);
  const recorded = JSON.parse(text);
  report.replay = {frames: recorded.frames, bytes: text.length,
                   tapeBytes: Buffer.from(recorded.tape, 'base64').length};
  check('the replay holds the session (frames, hashes)',
        recorded.frames > 200 && recorded.hashes.length > 0,
        `${recorded.frames} frames, ${text.length} B`);
  check('the replay names the page\'s own sponsor video', recorded.launch.rewardedVideo === 'overlay',
        JSON.stringify(recorded.launch.rewardedVideo));
  if (!fs.existsSync(cli)) {
    check('the native stackrunner-cli is built to play the replay', false, cli);
    return;
  }
  const played = runCli(['replay', file]);
  let problems = null;
  try {
    problems = JSON.parse(played.out).problems;
  } catch (e) {
    problems = [{problem: `no trace: ${played.err.trim().slice(0, 300)}`}];
  }
  check('the web session, its video closed early, plays back headless with every state hash equal',
        played.code === 0 && problems.length === 0,
        `exit ${played.code}: ${JSON.stringify(problems).slice(0, 300)}`);
}

// A native session with the players' sponsor video, closed early: the run fails, the
// revival's video shows (the game in the background), and the overlay's close button ends
// it; then the lose panel's time runs on.
const kNativeScript = {
  saves: {FirstPlay: 1, CurrentLevel: 2, CurrentLevelUI: 2, MaxCubeBonus: 3, MaxBallNum: 1,
          IsTutAddCube: 1},
  rewardedVideo: 'overlay',
  seed: 11,
  steps: [
    {until: 'UpdateInfoMap', maxFrames: 600}, {frames: 10},
    {axis: 0.001}, {frames: 1}, {axis: 0},
    {until: 'ShowRevival', maxFrames: 3000}, {frames: 20},
    {press: 'Canvas/PanelReturnCheckPoint/Card/BtnRevival'}, {frames: 45},
    {press: 'SponsorOverlay/Cover/Card/Close'}, {frames: 120},
  ],
};

/// Plays the replay file `text` in `page` (stackrunnerPage.playReplay) and waits for its end;
/// the page's result (the command line's trace, with "done"), or what it said last.
async function playInPage(page, text, what) {
  await page.evaluate((t) => stackrunnerPage.playReplay(t, 4), text);
  const until = Date.now() + kLoadMs;
  let last = null;
  for (;;) {
    try {
      last = await bounded(
          page.evaluate(() => window.stackrunnerPage ? stackrunnerPage.replayResult() : null),
          kLookMs, what);
    } catch {
      last = null;  // the page is being opened again, or too busy to answer: look again
    }
    if (last && (last.done || last.error)) return last;
    if (Date.now() > until) throw new Error(`${what}: no end within ${kLoadMs / 1000} s`);
    await sleep(kPollMs);
  }
}

async function nativeReplay(browser, origin) {
  begin('21. native replay: a session recorded natively plays in the page, every hash equal');
  const script = path.join(artifacts, 'native-session.json');
  const file = path.join(artifacts, 'native-session.replay.json');
  fs.writeFileSync(script, JSON.stringify(kNativeScript));
  const run = runCli(['run', script, '--record', file]);
  let native = null;
  try {
    native = JSON.parse(run.out);
  } catch {
  }
  must('the native build records the session', run.code === 0 && native && fs.existsSync(file),
       `exit ${run.code}: ${run.err.trim().slice(0, 300)}`);
  const text = fs.readFileSync(file, 'utf8');
  const recorded = JSON.parse(text);
  report.nativeReplay = {frames: recorded.frames, bytes: text.length};

  const context = await newPhone(browser, origin);
  const page = await context.newPage();
  livePage = page;
  watch(page, 'native replay');
  await page.goto(`${origin}/index.html`);
  await home(page, 'the home screen before the replay');
  const savesBefore = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)));
  const played = await playInPage(page, text, 'the native replay in the page');
  check('the page plays the native replay to its end',
        !played.error && played.frame === recorded.frames,
        played.error ?? `${played.frame} of ${recorded.frames} frames`);
  check('a native session plays in WebAssembly with every state hash equal',
        played.problems?.length === 0, JSON.stringify(played.problems).slice(0, 300));
  const events = (trace) => JSON.stringify((trace.events ?? []).map((e) => [e.frame, e.event]));
  check('the page\'s playback posts the native run\'s events at the same frames',
        events(played) === events(native) &&
            played.events.some((e) => e.event === 'ShowRevival') &&
            !played.events.some((e) => e.event === 'Revival'),
        `${played.events?.length} events, ${native.events.length} natively`);
  check('the replay ends in the page as it did natively: the same saves',
        JSON.stringify(played.saves) === JSON.stringify(native.saves));
  check('playing a replay leaves the page\'s own saves alone',
        (await page.evaluate(() => JSON.stringify(Object.entries(localStorage)))) === savesBefore);

  // One hash changed: the page says where, as the command line does.
  const hashes = Buffer.from(recorded.hashes, 'base64');
  hashes[1 + 4 * 1] ^= 0x01;  // the first hash's stack part (after its frame step byte)
  const changed = JSON.stringify({...recorded, hashes: hashes.toString('base64')});
  const changedFile = path.join(artifacts, 'native-session-changed.replay.json');
  fs.writeFileSync(changedFile, changed);
  const cli = runCli(['replay', changedFile]);
  let cliProblems = [];
  try {
    cliProblems = JSON.parse(cli.out).problems;
  } catch {
  }
  const differed = await playInPage(page, changed, 'the changed replay in the page');
  const said = (p) => (p ?? []).map((x) => `${x.frame}: ${x.problem}`).join('; ');
  check('a difference is reported in the page as the command line reports it',
        cli.code === 1 && cliProblems.length === 1 && said(differed.problems) === said(cliProblems) &&
            /^replay: frame 60 differs from the recording in stack/.test(cliProblems[0].problem),
        `page: ${said(differed.problems)}; command line (exit ${cli.code}): ${said(cliProblems)}`);
  check('the page logs the difference to the console',
        report.console.some((l) => l.startsWith('native replay') &&
                                   l.includes('replay: frame 60 differs from the recording')));
  livePage = null;
  await context.close();
}

async function main() {
  fs.mkdirSync(artifacts, {recursive: true});
  for (const f of fs.readdirSync(artifacts)) fs.rmSync(path.join(artifacts, f), {force: true});
  begin('0. the web build');
  must('the web build is there', fs.existsSync(path.join(site, 'stackrunner.wasm')), site);
  measureSizes();
  const server = await startServer(site);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'stackrunner-web-'));
  let browser = null;
  // The whole test has a bound too: a browser that stops answering must not hold CI.
  const watchdog = setTimeout(() => {
    check(`the test ends within ${kWholeMs / 60000} minutes`, false, `stuck in: ${step}`);
    writeReport();
    server.stop();
    bounded(browser ? browser.close() : Promise.resolve(), 10000, 'closing Chromium')
        .catch(() => {})
        .finally(() => process.exit(1));
  }, kWholeMs);
  try {
    browser = await chromium.launch(launchOptions(findChromium()));
    report.browser = browser.version();
    // --only feel plays only the steps from 13 on, for tuning them.
    if (option('--only', '') !== 'feel') {
      await measureLoads(browser, server);
      await play(browser, server.origin);
      await install(browser, server);
      await update(browser, server, scratch);
      await level12(browser, server);
    }
    await feel(browser, server.origin);
    await turned(browser, server.origin);
    await replayed(browser, server.origin);
    await analytics(browser, server.origin);
    await nativeReplay(browser, server.origin);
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
    await server.stop();
    fs.rmSync(scratch, {recursive: true, force: true});
    report.notFound = server.requests.filter((r) => r.status === 404).map((r) => r.path);
    writeReport();
  }
  const size = (f) => `${report.sizes[f].bytes} B (${report.sizes[f].brotli} brotli)`;
  console.log(
      `module up ${report.runtimeMedianMs} ms, game set up ${report.readyMedianMs} ms, ` +
      `first frame ${report.firstFrameMedianMs} ms, home screen ` +
      `${report.homeScreenMedianMs} ms (medians of ${report.loads.length} cold loads); ` +
      `${report.homeFramesPerSecond} frames/s on the home screen; wasm ` +
      `${size('stackrunner.wasm')}, data ${size('stackrunner.data')}`);
  const warm = report.warmLoad;
  console.log(
      `first load over the wire ${report.coldTransferMedianBytes} B; largest layout shift ` +
      `${report.largestShiftCold} cold, ${warm?.largestShift} warm; warm load: first frame ` +
      `${warm?.firstFrameMs} ms, home screen ${warm?.homeScreenByMs} ms; touch to frame ` +
      `${report.touchToFrameMs?.median} ms median, ${report.touchToFrameMs?.largest} ms largest; ` +
      `${report.touchToFrameMs?.medianFrames} frames; game frame in wasm ` +
      `${report.wasmFrame?.microseconds} us per 1/60 s (native ` +
      `${report.wasmFrame?.native?.microseconds} us, ${report.wasmFrame?.ratio}x)`);
  console.log(
      `${failures === 0 ? 'every check passed' : `${failures} check(s) FAILED`}; ` +
      `artifacts in ${artifacts}`);
  process.exitCode = failures === 0 ? 0 : 1;
}

await main();
