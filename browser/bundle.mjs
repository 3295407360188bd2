// Makes the static site: build-web/site/{index.html, tinsel.js, tinsel.wasm, content.json}.
// content.json holds every scene, sound, material and SVG of content/ by relative path, so the
// page fetches the game's files in one request.
import { readdirSync, readFileSync, writeFileSync, mkdirSync, copyFileSync, statSync } from 'node:fs';
import { join, relative, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const build = process.argv[2] || join(root, 'build-web');
const site = join(build, 'site');
const content = join(root, 'content');
mkdirSync(site, { recursive: true });

const bundle = {};
const walk = (dir) => {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (/\.(json|svg)$/.test(name)) bundle[relative(content, path).split('\\').join('/')] = readFileSync(path, 'utf8');
  }
};
walk(content);
writeFileSync(join(site, 'content.json'), JSON.stringify(bundle));
for (const name of ['index.html', 'tinsel.js']) copyFileSync(join(here, name), join(site, name));
copyFileSync(join(build, 'tinsel.wasm'), join(site, 'tinsel.wasm'));
console.log(`site: ${site} (${Object.keys(bundle).length} content files)`);
