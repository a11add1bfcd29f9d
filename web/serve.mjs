// Serves one folder (the web build's site/) on the loopback address, with the
// cross-origin isolation headers the threaded build needs (--no-isolation leaves them
// out, as a plain host would: the build without threads runs there). Only files inside
// that folder are served: a request path is decoded, resolved, and refused unless it
// stays inside. Built-in modules only.
//   node web/serve.mjs [--no-isolation] [folder] [port]   (port 0: any free port; the URL is printed)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css; charset=utf-8', '.ico': 'image/x-icon',
};

export function serve(folder, port = 0, host = '127.0.0.1', { isolation = true } = {}) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    const refuse = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(405, 'only GET and HEAD');
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      return refuse(400, 'bad path');
    }
    if (rel.includes('\0')) return refuse(400, 'bad path');
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    if (file !== root && !file.startsWith(root + path.sep)) return refuse(403, 'outside the served folder');
    fs.realpath(file, (err, real) => {
      // A link inside the folder must not lead out of it either.
      if (err || (real !== root && !real.startsWith(root + path.sep))) return refuse(404, 'not found');
      fs.stat(real, (err2, st) => {
        if (err2 || !st.isFile()) return refuse(404, 'not found');
        const headers = {
          'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
          'Content-Length': st.size,
          'Cross-Origin-Resource-Policy': 'same-origin',
          'Cache-Control': 'no-cache',
          'X-Content-Type-Options': 'nosniff',
        };
        if (isolation) {
          headers['Cross-Origin-Opener-Policy'] = 'same-origin';
          headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
        }
        res.writeHead(200, headers);
        if (req.method === 'HEAD') return res.end();
        fs.createReadStream(real).pipe(res);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const isolation = !args.includes('--no-isolation');
  const [folderArg, portArg] = args.filter((a) => a !== '--no-isolation');
  const folder = folderArg || path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'build', 'web', 'site');
  const port = Number(portArg ?? 8080);
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve: ${folder} has no index.html; build the web edition first (scripts/web)`);
    process.exit(1);
  }
  const server = await serve(folder, port, '127.0.0.1', { isolation });
  console.log(`serving ${path.resolve(folder)} at http://127.0.0.1:${server.address().port}/` +
    (isolation ? '' : ' (without cross-origin isolation)'));
}
