// A small static server for the built site: node web/serve.mjs [SITE_DIR] [PORT]
// Files are revalidated on every use (ETag, no-cache), so a new build is seen at once, and sent gzipped
// to browsers that take it, as a phone's server would; it counts the bytes it sends, for the measurements.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};
const kCompressed = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.webmanifest', '.json']);

// Starts serving root on 127.0.0.1; port 0 picks a free one. Resolves to { url, port, bytes(), stop() }.
export function serve(root, port = 0) {
  let sent = 0;
  const sockets = new Set();
  const gzipped = new Map();
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    let body;
    try {
      body = fs.readFileSync(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const zip = kCompressed.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const tag = '"' + createHash('sha1').update(body).digest('hex') + (zip ? '-gz' : '') + '"';
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
    };
    if (kCompressed.has(path.extname(file)))
      headers.Vary = 'Accept-Encoding';
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (zip) {
      if (gzipped.get(file)?.tag !== tag)
        gzipped.set(file, { tag, body: zlib.gzipSync(body) });
      body = gzipped.get(file).body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    sent += body.length;
    response.end(body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({
        url: 'http://127.0.0.1:' + actual + '/',
        port: actual,
        bytes: () => sent,
        resetBytes: () => { sent = 0; },
        stop: () => new Promise((done) => {
          for (const socket of sockets)
            socket.destroy();
          server.close(() => done());
        }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8000);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error('serve: no site at ' + root + ' (build it with bash scripts/web)');
    process.exit(1);
  }
  const site = await serve(root, port);
  console.log('serving ' + root + ' at ' + site.url + ' (Ctrl+C stops)');
}
