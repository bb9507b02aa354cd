// A static server for the page's folder, for playing and testing on this machine (or, asked
// to, on the local network). No dependencies beyond node itself.
//   node web/serve.js DIR [--host 127.0.0.1] [--port 8080]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves `dir` at host:port (port 0: any free one); resolves to the server and its address.
function serve(dir, host = '127.0.0.1', port = 8080) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400); res.end(); return;
    }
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
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.address.includes(':') ? `[${a.address}]` : a.address;
      resolve({server, url: `http://${shown}:${a.port}/`});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
  const dir = args[0] && !args[0].startsWith('--') ? args[0] : 'build-web/www';
  serve(dir, opt('--host', '127.0.0.1'), Number(opt('--port', '8080')))
    .then(({url}) => console.log(`serving ${path.resolve(dir)} at ${url}`))
    .catch((e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
