// The last step of the web build: makes build/web/site an installable, offline web app.
//
//   node app/web/FinishSite.mjs SITE_DIR
//
// - sw.js: the service worker (app/web/sw.js) with this build's files and their SHA-256;
//   its build id is a hash of that list, so a change to any file is a new build.
// - next to each file that compresses, NAME.br (brotli, best quality) and NAME.gz (gzip -9)
//   for a server that sends pre-compressed files (README: "In a phone's browser").
// Run again on a changed site it gives the new build's worker; the output depends only on
// the files (no times, no paths), so two runs on the same files give the same bytes.

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

/// The files of one build, in the order the page needs them, with the type each is served as.
export const kSiteFiles = [
  ['index.html', 'text/html; charset=utf-8'],
  ['page.js', 'text/javascript; charset=utf-8'],
  ['stackrunner.js', 'text/javascript; charset=utf-8'],
  ['stackrunner.wasm', 'application/wasm'],
  ['stackrunner.data', 'application/octet-stream'],
  ['manifest.webmanifest', 'application/manifest+json'],
  ['icon-192.png', 'image/png'],
  ['icon-512.png', 'image/png'],
  ['icon-maskable-512.png', 'image/png'],
  ['apple-touch-icon.png', 'image/png'],
];

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function precompress(file) {
  const bytes = fs.readFileSync(file);
  const brotli = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    }
  });
  const gzip = zlib.gzipSync(bytes, {level: 9});
  // A picture already compressed gains nothing: only what shrinks by a tenth is kept.
  for (const [suffix, packed] of [['.br', brotli], ['.gz', gzip]]) {
    if (packed.length < bytes.length * 0.9) fs.writeFileSync(file + suffix, packed);
    else fs.rmSync(file + suffix, {force: true});
  }
}

export function finishSite(site) {
  const files = {};
  for (const [name, type] of kSiteFiles) {
    const file = path.join(site, name);
    if (!fs.existsSync(file)) throw new Error(`FinishSite: ${file} is missing; build the site first`);
    files[name] = {sha256: sha256(fs.readFileSync(file)), type};
  }
  const build = sha256(JSON.stringify(files)).slice(0, 16);
  const template = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  const worker = template.replace("'@BUILD@'", () => JSON.stringify(build))
                     .replace('@FILES@', () => JSON.stringify(files, null, 2));
  fs.writeFileSync(path.join(site, 'sw.js'), worker);
  for (const name of [...Object.keys(files), 'sw.js']) precompress(path.join(site, name));
  return build;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage: node app/web/FinishSite.mjs SITE_DIR');
    process.exit(2);
  }
  try {
    console.log(`web app build ${finishSite(path.resolve(process.argv[2]))}`);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
