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
//   5. coins: a coin balance is written into the saved store (as an earlier session would
//      have left it) and a reload shows it, with the changed setting kept.
//   6. sponsor video: an upgrade button's video plays the sponsor overlay, counts down and
//      grants the upgrade.
//   7. run: a finger's drag starts the run, the runner moves forward and follows the
//      finger; a second finger that moves the other way does not steer it.
//   8. reload: the coin balance and the music setting survive a reload.
// Screenshots of the canvas and a report (report.json: timings, sizes, states, console)
// are written to the artifacts folder (default tests/browser/artifacts). Exit code 0 when
// every check passed.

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
  for (let i = 0; i < 100; ++i) {
    try {
      const response = await fetch(`${origin}/index.html`);
      if (response.ok) return {origin, server, log: () => log};
    } catch {
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error(`the page server did not start on port ${port}: ${log}`);
}

// ---- checks and the report -----------------------------------------------------------

const report = {
  checks: [],
  loads: [],
  sizes: {},
  states: {},
  console: []
};
let failures = 0;

function check(name, ok, detail) {
  report.checks.push({name, ok: !!ok, detail});
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${name}${detail !== undefined ? `  (${detail})` : ''}`);
  if (!ok) failures += 1;
  return !!ok;
}

function must(name, ok, detail) {
  if (!check(name, ok, detail)) throw new Error(`cannot go on after: ${name}`);
}

// ---- playing -------------------------------------------------------------------------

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
  return {executablePath, headless: true, args};
}

async function newPhone(browser, origin) {
  const context = await browser.newContext(
      {viewport: kViewport, deviceScaleFactor: kScale, isMobile: true, hasTouch: true});
  // Nothing leaves the machine: other addresses (the store page) get a stand-in page.
  await context.route(
      (url) => !url.href.startsWith(origin),
      (route) => route.fulfill(
          {status: 200, contentType: 'text/html', body: '<title>Store page stand-in</title>'}));
  return context;
}

function watch(page, label) {
  page.on('console', (m) => report.console.push(`${label} ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => {
    report.console.push(`${label} pageerror: ${e.message}`);
    check(`${label}: no script error in the page`, false, e.message);
  });
}

const state = (page) => page.evaluate(() => window.stackrunnerPage && stackrunnerPage.state());

async function waitFor(page, what, test, timeoutMs = 60000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeoutMs) {
    last = await state(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

/// The first state that passes `test` within `timeoutMs`, else the last one seen (which
/// the caller's check then reports).
async function eventually(page, test, timeoutMs = 20000) {
  const start = Date.now();
  let last = await state(page);
  while (!test(last) && Date.now() - start < timeoutMs) {
    await page.waitForTimeout(100);
    last = await state(page);
  }
  return last;
}

/// Frames drawn from now until `count` more frames have passed.
async function frames(page, count) {
  const start = (await state(page)).frame;
  return waitFor(page, `${count} frames`, (s) => s.frame >= start + count, 60000);
}

/// Closes every other tab of the phone and brings the game's to the front: a hidden page
/// gets no animation frames, so the game would stand still.
async function frontOnly(page) {
  for (const other of page.context().pages())
    if (other !== page) await other.close().catch(() => {});
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', null, {timeout: 10000})
      .catch(() => {});
}

/// Reloads the game's tab and waits for the home screen.
async function reloadToHome(page, what) {
  await frontOnly(page);
  await page.reload({timeout: 60000});
  return waitFor(page, what, (x) => x.texts.includes('DRAG TO START'), 90000);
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
  /// Moves finger `id` to (x, y) in `steps` moves, a frame or more apart.
  async slide(page, id, x, y, steps) {
    const from = this.down.get(id);
    for (let i = 1; i <= steps; ++i) {
      await this.move(id, from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
      await frames(page, 1);
    }
  }
}

async function shoot(page, name) {
  const png = await page.locator('canvas').screenshot({path: path.join(artifacts, `${name}.png`)});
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

// ---- the steps -----------------------------------------------------------------------

async function measureLoads(browser, origin) {
  for (let i = 0; i < 3; ++i) {
    const context = await newPhone(browser, origin);
    const page = await context.newPage();
    watch(page, `load ${i + 1}`);
    await page.goto(`${origin}/index.html`, {waitUntil: 'domcontentloaded'});
    const before = await page.evaluate(() => ({
                                         shown: !document.getElementById('loading').hidden,
                                         text: document.getElementById('loading').textContent,
                                         drawn: window.stackrunnerPage.firstFrameMs !== null,
                                       }));
    await page.waitForFunction(
        () => stackrunnerPage.firstFrameMs !== null || stackrunnerPage.errors.length > 0, null,
        {timeout: 60000});
    const errors = await page.evaluate(() => stackrunnerPage.errors);
    must(
        `load ${i + 1}: the game starts without an error on the page`, errors.length === 0,
        errors.join('; '));
    await waitFor(page, 'the home screen', (s) => s.texts.includes('DRAG TO START'), 60000);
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
  watch(page, 'play');
  const fingers = new Fingers(await context.newCDPSession(page));
  await page.goto(`${origin}/index.html`);

  // 2. home
  let s = await waitFor(
      page, 'the home screen', (x) => x.scene === 'GamePlay' && x.texts.includes('DRAG TO START'),
      60000);
  await frames(page, 5);
  s = await state(page);
  report.states.home = s;
  // Frames a second the browser draws here (software WebGL: far below a phone's GPU).
  const counted = Date.now();
  await page.waitForTimeout(3000);
  report.homeFramesPerSecond =
      Math.round(((await state(page)).frame - s.frame) / ((Date.now() - counted) / 1000) * 10) / 10;
  check('no sound before the first touch', s.sound === false);
  check('the saves are open in localStorage', s.prefsOpen === true);
  const home = await shoot(page, '1-home');
  const skin = control(s, 'buttons', 'UIBeforePlay', 'BtnChooseCube');
  const upCube = control(s, 'buttons', 'UIBeforePlay', 'BtnIncreaseCube');
  const upBall = control(s, 'buttons', 'UIBeforePlay', 'BtnIncreaseBall');
  must('the home screen has its skin and upgrade buttons', skin && upCube && upBall);
  check(
      'home screenshot: the skin button is drawn purple where the game says it is',
      share(home, area(skin), purple) > 0.4, share(home, area(skin), purple).toFixed(2));
  check(
      'home screenshot: the cube upgrade button is orange', share(home, area(upCube), orange) > 0.3,
      share(home, area(upCube), orange).toFixed(2));
  check(
      'home screenshot: the ball upgrade button is blue', share(home, area(upBall), blue) > 0.3,
      share(home, area(upBall), blue).toFixed(2));
  check(
      'home screenshot: a world is drawn behind the interface (many colours)',
      colourCount(home) > 150, colourCount(home));

  // 3. shop
  await tap(page, s, 'UIBeforePlay', 'BtnChooseCube');
  s = await waitFor(
      page, 'the skin shop', (x) => x.buttons.some((b) => b.path.includes('PanelSkin')));
  await frames(page, 15);  // its entrance tween
  s = await state(page);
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
      share(shop, card, white) > 0.5 && share(home, card, white) < 0.3,
      `white ${share(shop, card, white).toFixed(2)} (home ${share(home, card, white).toFixed(2)})`);
  check(
      'shop screenshot: the screen around the card is dimmed',
      brightness(shop, screenArea(0, 0.95, 1, 0.05)) <
          brightness(home, screenArea(0, 0.95, 1, 0.05)) - 30);
  await tap(page, s, 'PanelSkin', 'BtnClose');
  await waitFor(
      page, 'the shop to close', (x) => !x.buttons.some((b) => b.path.includes('PanelSkin')));

  // 4. settings and the store page
  s = await state(page);
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await waitFor(page, 'the settings', (x) => x.sliders.length >= 2);
  await frames(page, 15);
  s = await state(page);
  const music = control(s, 'sliders', 'MusicRow');
  must('the settings show a music slider', music);
  const y = music.y + music.height / 2;
  await fingers.press(1, music.x + music.width * 0.9, y);
  await frames(page, 1);
  await fingers.slide(page, 1, music.x + music.width * 0.3, y, 6);
  await fingers.lift(1);
  s = await frames(page, 3);
  const musicValue = control(s, 'sliders', 'MusicRow').value;
  check(
      'dragging the music slider sets it to about 30 %', Math.abs(musicValue - 0.3) < 0.08,
      musicValue.toFixed(3));
  const afterSlider = savedValue(await saved(page), 'MusicVolume');
  check(
      'the music volume is saved in localStorage at once',
      Math.abs(afterSlider - musicValue) < 1e-6, afterSlider);

  await tap(page, s, 'PanelSetting', 'BtnRate');
  s = await waitFor(page, 'the rate panel', (x) => x.buttons.some((b) => b.name === 'Star4'));
  await frames(page, 10);
  s = await state(page);
  await tap(page, s, 'PanelRate', 'Star4');
  s = await waitFor(
      page, 'the confirm button',
      (x) => x.buttons.some((b) => b.path.includes('PanelRate') && /Confirm/i.test(b.name)));
  await frames(page, 5);
  s = await state(page);
  const popup = context.waitForEvent('page', {timeout: 30000}).catch(() => null);
  await tap(page, s, 'PanelRate', s.buttons.find((b) => /Confirm/i.test(b.name)).name);
  const store = await popup;
  // A new tab starts at about:blank and then goes to the address.
  if (store) await store.waitForURL(/^https:/, {timeout: 20000}).catch(() => {});
  const storeUrl = store ? store.url() : '';
  check(
      'five stars open the store page in a new tab',
      storeUrl === 'https://play.google.com/store/apps/details?id=com.studio.stackrunner',
      storeUrl || 'no tab');
  await frontOnly(page);  // the store's tab hid the game
  s = await frames(page, 3);
  for (const panel of ['PanelRate', 'PanelSetting']) {
    s = await state(page);
    const close = s.buttons.find((b) => b.path.includes(panel) && /Close|Exit/.test(b.name));
    if (close) {
      await page.touchscreen.tap(centre(close).x, centre(close).y);
      await waitFor(
          page, `${panel} to close`, (x) => !x.buttons.some((b) => b.path.includes(`/${panel}/`)));
    }
  }

  // 5. coins from an earlier session
  const kSeededGold = 1234;
  await page.evaluate(([k, gold]) => {
    const store = JSON.parse(localStorage.getItem(k));
    store.values.Gold = {int: gold};
    localStorage.setItem(k, JSON.stringify(store));
  }, [storeKey, kSeededGold]);
  s = await reloadToHome(page, 'the home screen after a reload');
  check(
      'the saved coin balance shows on the home screen', s.texts.includes(String(kSeededGold)),
      s.texts.join('|'));

  // 6. the sponsor video
  const cubesBefore = Number(s.texts[s.texts.indexOf('UPGRADE') - 1]);
  await tap(page, s, 'UIBeforePlay', 'BtnIncreaseCube');
  s = await waitFor(page, 'the sponsor overlay', (x) => x.sponsor.visible);
  await frames(page, 5);
  s = await state(page);
  report.states.sponsor = s;
  const sponsor = await shoot(page, '3-sponsor-video');
  check(
      'a video button shows the sponsor overlay with its countdown',
      s.texts.includes('Sponsor video') && s.sponsor.seconds > 0, s.sponsor.seconds);
  check(
      'sponsor screenshot: the overlay dims the game and shows its card',
      brightness(sponsor, screenArea(0, 0.02, 1, 0.05)) <
              brightness(home, screenArea(0, 0.02, 1, 0.05)) - 30 &&
          share(sponsor, screenArea(0.2, 0.3, 0.6, 0.05), white) > 0.5);
  s = await waitFor(page, 'the sponsor video to end', (x) => !x.sponsor.visible, 20000);
  s = await frames(page, 5);
  const cubesAfter = Number(s.texts[s.texts.indexOf('UPGRADE') - 1]);
  check(
      'watching the video to the end grants the upgrade', cubesAfter === cubesBefore + 1,
      `${cubesBefore} -> ${cubesAfter}`);

  // 7. the run
  s = await state(page);
  const start = s.runner;
  must('the runner is on the track', start);
  const cx = kViewport.width / 2, cy = kViewport.height * 0.6;
  await fingers.press(1, cx, cy);
  await frames(page, 1);
  await fingers.slide(page, 1, cx + 45, cy, 5);
  s = await eventually(page, (x) => !x.texts.includes('DRAG TO START'));
  check('a drag starts the run (the home layout goes)', !s.texts.includes('DRAG TO START'));
  const moving = s.runner;
  s = await eventually(
      page, (x) => x.runner && x.runner.z > moving.z + 1 && x.runner.x > start.x + 0.1);
  check(
      'the runner moves forward', s.runner.z > moving.z + 1,
      `z ${moving.z.toFixed(2)} -> ${s.runner.z.toFixed(2)}`);
  check(
      'the runner follows the finger to the right', s.runner.x > start.x + 0.1,
      `x ${start.x.toFixed(2)} -> ${s.runner.x.toFixed(2)}`);
  s = await frames(page, 5);
  report.states.run = s;
  const run = await shoot(page, '4-run');
  check(
      'run screenshot: the home buttons are gone', share(run, area(skin), purple) < 0.1,
      share(run, area(skin), purple).toFixed(2));
  check(
      'run screenshot: the view has moved on from the home screen',
      difference(run, home, screenArea(0, 0.15, 1, 0.6)) > 8,
      difference(run, home, screenArea(0, 0.15, 1, 0.6)).toFixed(1));

  // A second finger that slides left while the first holds still does not steer.
  const held = (await state(page)).runner.x;
  await fingers.press(2, kViewport.width * 0.3, kViewport.height * 0.4);
  await frames(page, 1);
  await fingers.slide(page, 2, kViewport.width * 0.02, kViewport.height * 0.4, 6);
  s = await frames(page, 4);
  check('the page follows both fingers', s.pointers === 2, s.pointers);
  check(
      'a second finger does not steer the runner', s.runner.x >= held - 0.05,
      `x ${held.toFixed(2)} -> ${s.runner.x.toFixed(2)} while finger 2 slid left`);
  await fingers.lift(2);
  s = await frames(page, 2);
  check('lifting the second finger leaves the first one held', s.pointers === 1, s.pointers);
  await fingers.lift(1);
  s = await frames(page, 10);
  check('lifting the last finger leaves none held', s.pointers === 0, s.pointers);

  // 8. a reload keeps the coins and the setting
  const gold = savedValue(await saved(page), 'Gold');
  check('the coin balance is saved', gold >= kSeededGold, gold);
  s = await reloadToHome(page, 'the home screen after the second reload');
  check(
      'after a reload the coin balance is the same', s.texts.includes(String(gold)),
      `${gold} in ${s.texts.join('|')}`);
  await tap(page, s, 'UIBeforePlay', 'BtnSetting');
  s = await waitFor(page, 'the settings after the reload', (x) => x.sliders.length >= 2);
  await frames(page, 15);
  s = await state(page);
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
  must('the web build is there', fs.existsSync(path.join(site, 'stackrunner.wasm')), site);
  measureSizes();
  const {origin, server, log} = await serve(site);
  const browser = await chromium.launch(launchOptions(findChromium()));
  report.browser = browser.version();
  try {
    await measureLoads(browser, origin);
    await play(browser, origin);
  } catch (e) {
    check('the test ran to its end', false, e.message);
  } finally {
    await browser.close();
    server.kill();
    report.serverLog = log().split('\n').filter((l) => / (4|5)\d\d /.test(l));
    fs.writeFileSync(path.join(artifacts, 'report.json'), JSON.stringify(report, null, 2));
  }
  const size = (f) => `${report.sizes[f].bytes} B (${report.sizes[f].gzip} gzip)`;
  console.log(
      `module up ${report.runtimeMedianMs} ms, game set up ${report.readyMedianMs} ms, ` +
      `first frame ${report.firstFrameMedianMs} ms, home screen ` +
      `${report.homeScreenMedianMs} ms (medians of ${report.loads.length} cold loads); ` +
      `${report.homeFramesPerSecond} frames/s on the home screen; wasm ` +
      `${size('stackrunner.wasm')}, data ${size('stackrunner.data')}`);
  console.log(
      `${report.checks.length - failures} of ${report.checks.length} checks passed; ` +
      `artifacts in ${artifacts}`);
  process.exitCode = failures === 0 ? 0 : 1;
}

await main();
