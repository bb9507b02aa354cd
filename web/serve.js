// A static server for the page's folder, for playing and testing on this machine (or, asked
// to, on the local network). No dependencies beyond node itself.
//   node web/serve.js DIR [--host 127.0.0.1] [--port 8080]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const root = path.resolve(args[0] || 'build-web/www');
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const host = opt('--host', '127.0.0.1');
const port = Number(opt('--port', '8080'));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404, {'Content-Type': 'text/plain'}); res.end('not found'); return; }
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache'};
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      headers['Content-Encoding'] = 'gzip';
      body = zlib.gzipSync(body, {level: 6});
    }
    res.writeHead(200, headers);
    res.end(body);
  });
});
server.listen(port, host, () => {
  const a = server.address();
  console.log(`serving ${root} at http://${a.address.includes(':') ? `[${a.address}]` : a.address}:${a.port}/`);
});
