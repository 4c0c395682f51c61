// A small static server for the web build that sends the pre-compressed files the build
// writes (NAME.br, NAME.gz next to NAME) with their Content-Encoding, as a production
// server set up for it would. The browser test runs it in its own process, so it can stop
// it (the network gone) and start it again on the same port, and count what went over the
// wire. Alone:
//
//   node tests/browser/serve.mjs [DIR] [PORT]     (default build/web/site, 8080; 127.0.0.1)
//
// Only files inside the folder are served (no listing, no path outside it); every answer
// carries the file's type, "Vary: Accept-Encoding", "Cache-Control: no-cache" and an ETag
// (the browser asks again each time and gets "304 Not Modified" for what it has; the
// service worker keeps the offline copy).

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};

// The file a URL path names inside `root`, or null (outside it, or not a file).
function fileOf(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The encodings the request accepts, best first, among those we keep files for.
function encodings(header) {
  const accepted = new Set(String(header || '')
                               .split(',')
                               .map((part) => part.trim().split(';'))
                               .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim()))
                               .map(([name]) => name.trim()));
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

/// A server of `root` on 127.0.0.1: {origin, port, requests (each {path, status, encoding,
/// bytes}),
/// setRoot(dir), stop(), start()}. stop() closes every open connection too, so the browser
/// finds nothing there, as with the network gone.
export async function startServer(root, port = 0) {
  let dir = path.resolve(root);
  const requests = [];
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const file = req.method === 'GET' || req.method === 'HEAD' ? fileOf(dir, req.url) : null;
    if (!file) {
      requests.push({path: req.url, status: 404, encoding: null, bytes: 0});
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      'Cache-Control': 'no-cache',
    };
    let body = file, encoding = null;
    for (const [name, suffix] of encodings(req.headers['accept-encoding'])) {
      if (fs.existsSync(file + suffix)) {
        body = file + suffix;
        encoding = name;
        headers['Content-Encoding'] = name;
        break;
      }
    }
    const stat = fs.statSync(body);
    headers['ETag'] = `"${stat.size.toString(16)}-${Math.round(stat.mtimeMs).toString(16)}"`;
    if (req.headers['if-none-match'] === headers['ETag']) {
      requests.push({path: req.url, status: 304, encoding, bytes: 0});
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const bytes = stat.size;
    headers['Content-Length'] = bytes;
    requests.push({path: req.url, status: 200, encoding, bytes});
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const listen = (p) => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(p, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
  const bound = await listen(port);
  return {
    origin: `http://127.0.0.1:${bound}`,
    port: bound,
    requests,
    setRoot(next) {
      dir = path.resolve(next);
    },
    stop() {
      return new Promise((resolve) => {
        server.close(() => resolve());
        for (const socket of sockets) socket.destroy();
      });
    },
    start() {
      return listen(bound);
    },
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const root = process.argv[2] || path.join(here, '..', '..', 'build', 'web', 'site');
  const server = await startServer(root, Number(process.argv[3] || 8080));
  console.log(`serving ${path.resolve(root)} (with its .br and .gz files) at ${server.origin}/`);
}
