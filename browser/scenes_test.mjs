// Runs the web build's module under Node's WASI, without a browser: every scene file is loaded and played for two seconds of game time with a tap at the centre. The module
// stops at any C++ exception (the wasi libc++ has none), so this is the check that shipped
// content never reaches a throwing path; it also fails on any logged error.
// It plays as a German browser would (navigator.languages handed over before start), so the
// module's catalogue path runs too and a German text must reach the page.
// Usage: node browser/scenes_test.mjs [BUILD_DIR]
import { readFileSync, readdirSync } from 'node:fs';
import { WASI } from 'node:wasi';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] || join(here, '..', 'build-web'));
const content = process.env.TINSEL_CONTENT || join(here, '..', 'content');
const wasi = new WASI({ version: 'preview1', args: [], env: {}, preopens: { '/content': content } });
let memory;
const noop = () => {};
const texts = new Set();
const imports = {
  wasi_snapshot_preview1: wasi.wasiImport,
  tinsel: {
    name: (id, ptr, len, kind) => { if (kind === 1) texts.add(new TextDecoder().decode(new Uint8Array(memory.buffer, ptr, len))); },
    sound_define: noop, sound_play: noop, sound_stop: noop, sound_volume: noop, sound_hold: noop, open_page: noop,
    settings_set: () => 1,
  },
};
const { instance } = await WebAssembly.instantiate(readFileSync(join(build, 'tinsel.wasm')), imports);
const x = instance.exports;
memory = x.memory;
wasi.initialize(instance);
const put = (text) => {
  const b = new TextEncoder().encode(text);
  new Uint8Array(memory.buffer).set(b, x.tinsel_scratch(b.length));
};
for (const tag of ['de-DE', 'en-US']) {
  put(tag);
  x.tinsel_prefer_language();
}
x.tinsel_start(7);
const w = 1280, h = 720;
const frames = (n) => { for (let i = 0; i < n; ++i) x.tinsel_frame(1 / 60, w, h); };
frames(2);
const names = readdirSync(join(content, 'scenes')).filter((n) => n.endsWith('.json') && n !== 'table.json')
  .map((n) => n.slice(0, -5)).sort();
const load = (name) => {
  put(name);
  x.tinsel_load_name();
};
let failed = 0;
for (const name of names) {
  const before = x.tinsel_error_count();
  try {
    load(name);
    frames(60);
    x.tinsel_pointer(0, w / 2, h / 2, 0);
    frames(2);
    x.tinsel_pointer(2, w / 2, h / 2, 0);
    frames(60);
  } catch (e) {
    console.log(`FAIL scene ${name}: the module stopped (${e.message})`);
    failed++;
    break; // a stopped module cannot go on
  }
  const errors = x.tinsel_error_count() - before;
  if (errors) {
    console.log(`FAIL scene ${name}: ${errors} error(s) logged`);
    failed++;
  }
}
if (failed === 0 && !texts.has('Was spielen wir?')) {
  console.log('FAIL a German browser was not shown the German hub title');
  failed++;
}
if (memory && failed === 0) console.log(`ok   all ${names.length} scenes load and play in the web build`);
process.exit(failed ? 1 : 0);
