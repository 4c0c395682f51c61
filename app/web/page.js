// The page around the game (index.html): the emscripten Module's settings, the loading
// message, and the browser events the game needs, handed to the stackrunner_* functions of
// app/web/main.cpp.
//
// - Pointer events (mouse, each finger, pen) on the canvas, by pointerId; the canvas
//   captures a pointer once pressed, so a drag that leaves it keeps steering. Nothing
//   scrolls, zooms or opens a menu while playing.
// - Sound starts inside the first click or touch, as browsers only let a page start sound
//   from one (for a finger that is its release).
// - Arrow keys steer on a computer; Enter, Backspace, Escape, Space and typed characters go
//   to the game too.
// - A hidden page is the game's pause; leaving the page writes the saves.
// - A phone held sideways gets a "turn your phone" hint over the page and the game waits
//   paused under it (as for a hidden page); a computer's wide window keeps the centred 9:16
//   column and plays on.
// - The store page opens in a new tab; when the browser blocks that, a link is shown.
// - The browser's online state and its online/offline events are the game's reachability.
// - Once the game has drawn, a service worker (sw.js) is registered: it keeps this build of
//   the site for offline play, and a newer build takes over at the next start.
// - stackrunnerPage.state() gives what the game shows now (ScreenReport), for tests and for
//   looking at a running game from the console; runtimeMs, readyMs and firstFrameMs the
//   times from the start of the page's load to the module being up, the game set up and
//   its first drawn frame, milliseconds; touchToFrameMs the delays from a touch (or a
//   move of it) to the end of the frame that took it, the last 120, and frameMs the last
//   120 times from one drawn frame's end to the next's (those delays in frames); stepMs,
//   steps and gameSeconds the game's own time in its frames (Engine::Step, no drawing),
//   their number and the game time they stepped.
// - stackrunnerPage.playReplay(text[, framesPerDraw]) plays a replay file (docs/REPLAYS.md),
//   one recorded natively say, in place of the game: the text is kept in sessionStorage and
//   the page opened again as index.html?replay (?replay=N plays N of its frames per drawn
//   frame). It is played as `stackrunner-cli replay` plays it, checked against its state
//   hashes; replayResult() gives the command line's trace of it ("frame", "problems") with
//   "done" (null until the page opened again is up), and each difference is logged to the
//   console as it is found.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');
  var ready = false;
  var soundStarted = false;
  var wakeLock = null;
  var touchAt = null;  // the oldest touch no frame has taken yet (event time, ms)
  var lastFrameEnd = null;

  // Adds `value` to the list, keeping its last 120.
  function keepLast(list, value) {
    list.push(value);
    if (list.length > 120) list.shift();
  }

  var kReplayKey = 'stackrunner.replay';
  // index.html?replay or ?replay=N: the page plays the replay playReplay kept.
  var replayQuery = /(?:^|[?&])replay(?:=(\d+))?(?:&|$)/.exec(location.search);
  var replayAsked = false;  // playReplay has asked for the page to be opened again

  var turn = document.getElementById('turn');
  // A touch screen wider than tall and low: a phone on its side (not a computer's window).
  var sideways =
      window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
  var pausedSent = false;

  // The game pauses while the page is hidden or the phone is on its side.
  function updatePause() {
    turn.hidden = !sideways.matches;
    var paused = document.hidden || sideways.matches;
    if (!ready || paused === pausedSent) return;
    pausedSent = paused;
    Module._stackrunner_page_hidden(paused ? 1 : 0);
  }

  function showMessage(text, link) {
    message.textContent = text;
    if (link) {
      message.appendChild(document.createElement('br'));
      var a = document.createElement('a');
      a.href = link;
      a.target = '_blank';
      a.rel = 'noopener';
      a.textContent = 'Open the page';
      a.addEventListener('click', function () { message.hidden = true; });
      message.appendChild(a);
    }
    message.hidden = false;
  }

  var page = window.stackrunnerPage = {
    runtimeMs: null,  // the module downloaded, compiled and its content unpacked
    readyMs: null,    // the game set up (renderer, saves, first scene asked for)
    firstFrameMs: null,
    touchToFrameMs: [],
    frameMs: [],
    stepMs: 0,
    steps: 0,
    gameSeconds: 0,
    errors: [],
    // The end of every drawn frame; `stepMs` of it was the game's step.
    frameDone: function (stepMs, dt) {
      var now = performance.now();
      if (lastFrameEnd !== null) keepLast(page.frameMs, now - lastFrameEnd);
      lastFrameEnd = now;
      page.stepMs += stepMs;
      page.steps += 1;
      page.gameSeconds += dt;
      if (touchAt === null) return;
      keepLast(page.touchToFrameMs, now - touchAt);
      touchAt = null;
    },
    firstFrame: function () {
      page.firstFrameMs = performance.now();
      loading.hidden = true;
      registerWorker();
    },
    ready: function () {
      page.readyMs = performance.now();
      ready = true;
      sendOnline();
      updatePause();
    },
    failed: function (why) {
      page.errors.push(why);
      loading.hidden = true;
      showMessage(why);
    },
    openUrl: function (url) {
      var tab = window.open(url, '_blank');
      if (tab) {
        try { tab.opener = null; } catch (e) { /* another origin already */ }
        return true;
      }
      showMessage('The browser blocked a new tab.', url);
      return false;
    },
    setWakeLock: function (on) {
      if (!('wakeLock' in navigator)) return;
      if (on && !wakeLock) {
        navigator.wakeLock.request('screen').then(function (lock) { wakeLock = lock; },
                                                  function () {});
      } else if (!on && wakeLock) {
        wakeLock.release();
        wakeLock = null;
      }
    },
    // The session's replay so far, as the text of a replay file (docs/REPLAYS.md).
    replay: function () {
      if (!ready) return null;
      return Module.UTF8ToString(Module._stackrunner_replay());
    },
    // Downloads the session's replay, for a bug report.
    saveReplay: function () {
      var text = page.replay();
      if (!text) return false;
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
      link.download = 'stackrunner-replay-' + new Date().toISOString().replace(/[:.]/g, '-') +
                      '.json';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
      return true;
    },
    state: function () {
      if (!ready) return null;
      return JSON.parse(Module.UTF8ToString(Module._stackrunner_state()));
    },
    // Opens the page again to play the replay file `text` in place of the game.
    playReplay: function (text, framesPerDraw) {
      sessionStorage.setItem(kReplayKey, String(text));
      // Until the page opened again answers, this one has no result to give: a replay it
      // played before must not pass for the one asked for now.
      replayAsked = true;
      var n = Math.max(1, Math.floor(Number(framesPerDraw) || 1));
      location.assign(location.pathname + '?replay' + (n > 1 ? '=' + n : ''));
    },
    // The replay the page was opened to play, or null (the game's start asks).
    pendingReplay: function () {
      return replayQuery ? sessionStorage.getItem(kReplayKey) || '' : null;
    },
    replayFramesPerDraw: function () {
      return replayQuery && replayQuery[1] ? Number(replayQuery[1]) : 1;
    },
    // How the replay being played went so far; null when the page plays the game.
    replayResult: function () {
      if (!ready || replayAsked) return null;
      return JSON.parse(Module.UTF8ToString(Module._stackrunner_replay_result()));
    },
  };

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // "Downloading data... (12345/67890)" while the content arrives.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0)
        loading.textContent = 'Loading… ' + Math.floor(100 * Number(m[1]) / Number(m[2])) + '%';
    },
    onRuntimeInitialized: function () { page.runtimeMs = performance.now(); },
    onAbort: function (what) { page.failed('The game stopped (' + what + '). Reload the page.'); },
  };

  function sendOnline() {
    if (ready) Module._stackrunner_online(navigator.onLine ? 1 : 0);
  }
  window.addEventListener('online', sendOnline);
  window.addEventListener('offline', sendOnline);

  // Only in a secure context (https, or this machine's own address): a phone that opens
  // http://<LAN address> plays without it.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function (e) {
      console.warn('web app: no offline copy of the game (' + e.message + ')');
    });
  }

  function startSound() {
    if (!ready || soundStarted) return;
    soundStarted = true;
    Module._stackrunner_start_sound();
  }

  function send(phase, e) {
    if (!ready) return;
    if (touchAt === null && phase < 2) touchAt = e.timeStamp;
    var r = canvas.getBoundingClientRect();
    Module._stackrunner_pointer(phase, e.pointerId, e.clientX - r.left, e.clientY - r.top);
  }

  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.focus({preventScroll: true});
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    send(0, e);
    if (e.pointerType === 'mouse') startSound();
  });
  canvas.addEventListener('pointermove', function (e) {
    e.preventDefault();
    send(1, e);
  });
  canvas.addEventListener('pointerup', function (e) {
    e.preventDefault();
    send(2, e);
    startSound();
  });
  canvas.addEventListener('pointercancel', function (e) { send(3, e); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // Safari's own pinch and double-tap gestures, which touch-action alone does not stop.
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, {passive: false});
  });

  // engine::Key values, in their order.
  var keys = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Enter: 4, Backspace: 5,
              Escape: 6, ' ': 7};
  function key(down, e) {
    if (!ready || e.ctrlKey || e.metaKey || e.altKey) return;
    var code = keys[e.key];
    if (code !== undefined) {
      e.preventDefault();
      if (!e.repeat || code === 5) Module._stackrunner_key(down ? 1 : 0, code);
      if (down) startSound();
    }
    if (down && e.key.length === 1 && e.key !== ' ')
      Module.ccall('stackrunner_text', null, ['string'], [e.key]);
  }
  window.addEventListener('keydown', function (e) { key(true, e); });
  window.addEventListener('keyup', function (e) { key(false, e); });

  document.addEventListener('visibilitychange', updatePause);
  sideways.addEventListener('change', updatePause);
  updatePause();
  window.addEventListener('pagehide', function () { if (ready) Module._stackrunner_save(); });

  // Phones drop a hidden page's graphics at times; the saves are written and the page
  // starts again when the browser gives them back.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    if (ready) Module._stackrunner_save();
    showMessage('The graphics were lost; the game restarts when they are back.');
  });
  canvas.addEventListener('webglcontextrestored', function () { location.reload(); });
})();
