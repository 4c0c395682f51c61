// The web app's service worker: keeps one build of the site in the browser so the game
// starts and plays with no network, and replaces it only as a whole.
//
// The site's build step (app/web/FinishSite.mjs) writes this file into the site with the
// build's list of files and their SHA-256 in place of the two values below; the build id is
// a hash of that list, so every change of any file makes a new worker and a new cache.
//
// - install: every file of the list is fetched (the HTTP cache may answer; a file whose hash
//   is not the list's is fetched again from the server, and if it still differs, the server
//   holds files of two builds and this install fails, leaving the cached build in place),
//   then they are all put into the cache "stackrunner-<build>". Nothing is cached until
//   every file checked out, so a cache never holds files of two builds.
// - fetch: the files of the list (the site's folder itself is index.html) are answered from
//   this build's cache; anything else goes to the network as usual.
// - a new build waits: it takes over when no page of the old one is open any more (the
//   next start of the game), never under a running game. It then deletes the older caches.
'use strict';

const kBuild = '@BUILD@';
const kFiles = @FILES@;
const kCache = `stackrunner-${kBuild}`;
const kScope = new URL(self.registration.scope).pathname;

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file `name` as this build has it, or an error naming what differed.
async function fetchChecked(name, file) {
  const url = new URL(name, self.registration.scope);
  for (const cache of ['default', 'reload']) {
    const response = await fetch(url, {cache});
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (await sha256(body) === file.sha256) {
      // A fresh response: the body is already decoded, so no Content-Encoding goes with it.
      return new Response(body, {headers: {'Content-Type': file.type}});
    }
  }
  throw new Error(`${name}: the server has another build's file`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(kFiles);
    const responses = await Promise.all(names.map((name) => fetchChecked(name, kFiles[name])));
    const cache = await caches.open(kCache);
    await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
  })().catch(async (e) => {
    await caches.delete(kCache);
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('stackrunner-') && key !== kCache) await caches.delete(key);
  })());
});

self.addEventListener('message', (event) => {
  // The page asks which build this worker is (the browser test, the console).
  if (event.data === 'build') event.source.postMessage({build: kBuild});
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin ||
      !url.pathname.startsWith(kScope))
    return;
  const name = url.pathname.slice(kScope.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(kFiles, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return (await cache.match(name)) || fetch(request);
  })());
});
