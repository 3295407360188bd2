// Makes the static site in build-web/site: the page (index.html, tinsel.js, settings.js), the
// module (tinsel.wasm), content.json (every scene, sound, material and SVG of content/ by
// relative path, so the game's files come in one request), the web app manifest with its icons
// (content/icon rasterised at 192 and 512 px), the labels' font (Andika, shipped whole with its
// licence: the licence forbids renaming a cut-down copy), and the service worker (sw.js) that keeps the
// whole site for offline play. The build's id is a hash of everything it serves: the worker's
// cache is named by it, so a new build replaces the old cache. Content that `tinsel check` rejects
// is refused before anything is written: the same check, built from the same code as the game
// (build-web/tinsel-check.wasm), runs under Node's WASI over the content about to be bundled.
// Usage: node browser/bundle.mjs [BUILD_DIR] [--site DIR] [--label TEXT] [--content DIR]
//   (--label marks a build apart, e.g. for the test's "a new build is served")
import { readdirSync, readFileSync, writeFileSync, mkdirSync, statSync, existsSync } from 'node:fs';
import { join, relative, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { WASI } from 'node:wasi';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0) return undefined;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
};
const site0 = option('--site');
const label = option('--label') || '';
const build = args[0] || join(root, 'build-web');
const site = site0 || join(build, 'site');
const content = option('--content') || join(root, 'content');

const bundle = {};
const walk = (dir) => {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (/\.(json|svg)$/.test(name)) bundle[relative(content, path).split('\\').join('/')] = readFileSync(path, 'utf8');
  }
};
walk(content);
// Named here, as the module stops at a scene it cannot parse without saying which.
const unreadable = Object.entries(bundle).filter(([path, text]) => {
  if (!path.endsWith('.json')) return false;
  try { JSON.parse(text); return false; } catch { return true; }
}).map(([path]) => path);
if (unreadable.length) {
  console.error(`bundle: not valid JSON: ${unreadable.join(', ')}; nothing bundled`);
  process.exit(1);
}

// The module's own content check; false (after saying why) when the content is not sound.
async function contentSound(wasm, dir) {
  const wasi = new WASI({ version: 'preview1', args: [], env: {}, preopens: { '/content': dir } });
  const noop = () => {};
  const imports = {
    wasi_snapshot_preview1: wasi.wasiImport,
    tinsel: { name: noop, sound_define: noop, sound_play: noop, sound_stop: noop, sound_volume: noop, sound_hold: noop,
      open_page: noop, settings_set: () => 1 },
  };
  const { instance } = await WebAssembly.instantiate(readFileSync(wasm), imports);
  wasi.initialize(instance);
  try {
    return instance.exports.tinsel_check() === 0;
  } catch (e) {
    console.error(`the content check stopped the module (${e.message}): a scene it cannot read`);
    return false;
  }
}
if (!(await contentSound(join(build, 'tinsel-check.wasm'), content))) {
  console.error(`bundle: ${content} does not pass the content check; nothing bundled`);
  process.exit(1);
}
mkdirSync(site, { recursive: true });

const fontDir = '/usr/share/fonts/truetype/andika';
if (!existsSync(join(fontDir, 'Andika-Bold.ttf'))) {
  console.error(`bundle: no ${fontDir}/Andika-Bold.ttf; install fonts-sil-andika (scripts/deps.sh)`);
  process.exit(1);
}

const colours = { background: '#17213d', theme: '#17213d' };
const iconSvg = readFileSync(join(content, 'icon', 'tinsel.svg'));
const raster = (px) => execFileSync('rsvg-convert', ['-w', String(px), '-h', String(px), '-f', 'png'], { input: iconSvg });
const manifest = {
  name: 'Tinsel',
  short_name: 'Tinsel',
  id: './',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: colours.background,
  theme_color: colours.theme,
  icons: [192, 512].map((px) => ({ src: `icon-${px}.png`, sizes: `${px}x${px}`, type: 'image/png', purpose: 'any' })),
};

// Every file but the worker, as served.
const files = new Map([
  ['index.html', readFileSync(join(here, 'index.html'), 'utf8').replace('<!-- icon -->', iconSvg.toString('utf8').replace(/<\?xml[^>]*>/, ''))],
  ['tinsel.js', readFileSync(join(here, 'tinsel.js'), 'utf8')],
  ['settings.js', readFileSync(join(here, 'settings.js'))],
  ['tinsel.wasm', readFileSync(join(build, 'tinsel.wasm'))],
  ['content.json', JSON.stringify(bundle)],
  ['manifest.webmanifest', JSON.stringify(manifest, null, 1)],
  ['icon.svg', iconSvg],
  ['icon-192.png', raster(192)],
  ['icon-512.png', raster(512)],
  ['Andika-Bold.ttf', readFileSync(join(fontDir, 'Andika-Bold.ttf'))],
  ['Andika-LICENSE.txt', readFileSync('/usr/share/doc/fonts-sil-andika/copyright')],
]);
const hash = createHash('sha256').update(label);
for (const [name, data] of [...files].sort(([a], [b]) => (a < b ? -1 : 1))) hash.update(`${name}\0${data.length}\0`).update(data);
const id = hash.digest('hex').slice(0, 16);

// The page learns its build and the sizes it will download (for the loading bar's progress).
const size = (name) => Buffer.byteLength(files.get(name));
const sealed = (text, line) => {
  const pattern = /^const build = .*; \/\/ filled in by bundle\.mjs$/m;
  if (!pattern.test(text)) throw new Error('no build line to fill in');
  return text.replace(pattern, line);
};
files.set('tinsel.js', sealed(files.get('tinsel.js'),
  `const build = ${JSON.stringify({ id, label, bytes: { 'tinsel.wasm': size('tinsel.wasm'), 'content.json': size('content.json') } })};`));
const cached = ['./', ...files.keys()];
files.set('sw.js', sealed(readFileSync(join(here, 'sw.js'), 'utf8'), `const build = ${JSON.stringify({ id, files: cached })};`));

for (const [name, data] of files) writeFileSync(join(site, name), data);
console.log(`site: ${site} (build ${id}${label ? ` "${label}"` : ''}, ${Object.keys(bundle).length} content files)`);
