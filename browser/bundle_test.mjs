// The site bundler refuses content that `tinsel check` rejects and writes nothing then; shipped
// content bundles (build-web.sh has just done so). Usage: node browser/bundle_test.mjs [BUILD_DIR]
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] || join(here, '..', 'build-web'));
const spa = 'scenes/Spa.json';
const cases = [
  ['a scene cut off mid-file', (dir) => writeFileSync(join(dir, spa), '{"objects": [')],
  ['a scene naming art that does not exist', (dir) => {
    const text = readFileSync(join(dir, spa), 'utf8');
    writeFileSync(join(dir, spa), text.replace(/"asset": "Spa\/[A-Za-z_]+"/, '"asset": "Spa/No_Such_Art"'));
  }],
  ['a button leading to a scene that does not exist', (dir) => {
    const text = readFileSync(join(dir, spa), 'utf8');
    writeFileSync(join(dir, spa), text.replace(/"onClick": \[\s*"[A-Za-z_]+",\s*"[A-Za-z_]+"\s*\]/, '"onClick": ["No_Such_Script", "no_such_handler"]'));
  }],
];
let failed = 0;
for (const [name, spoil] of cases) {
  const dir = mkdtempSync(join(tmpdir(), 'tinsel-content-'));
  const site = join(dir, 'site');
  try {
    cpSync(join(here, '..', 'content'), join(dir, 'content'), { recursive: true });
    spoil(join(dir, 'content'));
    let refused = false;
    try {
      execFileSync(process.execPath, ['--no-warnings', join(here, 'bundle.mjs'), build, '--content', join(dir, 'content'), '--site', site],
        { stdio: 'pipe' });
    } catch { refused = true; }
    const ok = refused && !existsSync(site);
    console.log(`${ok ? 'ok  ' : 'FAIL'} the bundler refuses ${name}`);
    if (!ok) failed++;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
process.exit(failed ? 1 : 0);
