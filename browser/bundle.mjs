// Makes the static site: build-web/site/{index.html, tinsel.js, tinsel.wasm, content.json,
// Andika-Bold.ttf}.
// content.json holds every scene, sound, material and SVG of content/ by relative path, so the
// page fetches the game's files in one request.
import { readdirSync, readFileSync, writeFileSync, mkdirSync, copyFileSync, statSync, existsSync } from 'node:fs';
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
// The labels' font, shipped whole (its licence forbids renaming a cut-down copy) with its licence.
const fontDir = '/usr/share/fonts/truetype/andika';
if (!existsSync(join(fontDir, 'Andika-Bold.ttf'))) {
  console.error(`bundle: no ${fontDir}/Andika-Bold.ttf; install fonts-sil-andika (scripts/deps.sh)`);
  process.exit(1);
}
copyFileSync(join(fontDir, 'Andika-Bold.ttf'), join(site, 'Andika-Bold.ttf'));
copyFileSync('/usr/share/doc/fonts-sil-andika/copyright', join(site, 'Andika-LICENSE.txt'));
copyFileSync(join(build, 'tinsel.wasm'), join(site, 'tinsel.wasm'));
console.log(`site: ${site} (${Object.keys(bundle).length} content files)`);
