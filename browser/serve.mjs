// Serves the built site on 127.0.0.1 only (a child's game needs no outside visitors), gzipped
// when the browser takes it. Usage: node serve.mjs SITE_DIR [PORT]; port 0 picks a free one.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, normalize, extname, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const site = normalize(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8765);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json', '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json' };
const packed = new Map(); // path -> gzipped bytes, made once per version of the file

const server = createServer(async (req, res) => {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end('bad address');
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(site, path));
  // Only files inside the site folder.
  if (file !== site && !file.startsWith(site.endsWith(sep) ? site : site + sep)) {
    res.writeHead(403).end();
    return;
  }
  let body, made;
  try { [body, made] = [await readFile(file), (await stat(file)).mtimeMs]; } catch { res.writeHead(404).end('not found'); return; }
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    const old = packed.get(file);
    if (!old || old.size !== body.length || old.made !== made) packed.set(file, { size: body.length, made, gz: gzipSync(body, { level: 9 }) });
    body = packed.get(file).gz;
    headers['Content-Encoding'] = 'gzip';
  }
  res.writeHead(200, headers).end(body);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Tinsel: open http://127.0.0.1:${server.address().port}/`);
});
