// Serves the browser build's site folder: node web/serve.mjs [--root DIR] [--host ADDR] [--port N]
//
// Files only, read-only (GET and HEAD), never outside the root. Text, the module and the data
// package go out gzip-compressed to a browser that takes it, as any ordinary web server would
// send them; the compressed copies are kept in memory. Prints "serving http://HOST:PORT/" once
// it listens. The default address is 127.0.0.1: only this machine. For a phone on the same
// network use --host 0.0.0.0 and open http://THIS-MACHINE'S-ADDRESS:PORT/ (the offline copy, a
// service worker, needs https or localhost; over plain http from another machine the app runs,
// but is not kept for offline use).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';

const opts = { root: 'build/web/site', host: '127.0.0.1', port: 8080 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  const name = argv[i].replace(/^--/, '');
  if (name === 'help') {
    console.log('usage: node web/serve.mjs [--root DIR] [--host ADDR] [--port N]');
    process.exit(0);
  }
  if (!(name in opts) || i + 1 >= argv.length) {
    console.error('serve: unknown option ' + argv[i]);
    process.exit(2);
  }
  opts[name] = name === 'port' ? Number(argv[++i]) : argv[++i];
}
const root = path.resolve(opts.root);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.wws': 'text/plain; charset=utf-8',
};
const compressed = new Map();  // path -> { mtime, body }

async function answer(req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + rel);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  let info;
  try {
    info = await stat(file);
  } catch {
    info = null;
  }
  if (!info || !info.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const ext = path.extname(file);
  const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  let body;
  const gzip = ext !== '.png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  if (gzip) {
    let entry = compressed.get(file);
    if (!entry || entry.mtime !== info.mtimeMs) {
      entry = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
      compressed.set(file, entry);
    }
    body = entry.body;
    headers['Content-Encoding'] = 'gzip';
    headers['Vary'] = 'Accept-Encoding';
  } else {
    body = await readFile(file);
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
}

const server = createServer((req, res) => {
  answer(req, res).catch((err) => {
    console.error('serve: ' + err.message);
    if (!res.headersSent) res.writeHead(500);
    res.end();
  });
});
server.listen(opts.port, opts.host, () => {
  const { port } = server.address();
  console.log(`serving http://${opts.host}:${port}/ from ${root}`);
});
