// The web build in Debian's headless Chromium with touch. First a cold load on a slow phone
// (slow_phone.mjs). Then the first run: consent, main menu, the hub, into the spa, soap and shower
// scrubbed over the face, sound suspended while the game waits (tab hidden, held upright); a
// reload keeps consent; other screen shapes; the kitchens start. Then the controls measured at
// 844x390 (targets.mjs), hostile stored states (storage_cases.mjs), and offline play and updates
// (offline.mjs). Saves screenshots and prints the load time, frame script times and download sizes.
// Usage: node browser/test.mjs [BUILD_DIR]   (BUILD_DIR defaults to build-web; the site is BUILD_DIR/site)
import { check, tally, serve, launch, tools } from './harness.mjs';
import { slowPhone } from './slow_phone.mjs';
import { measureTargets } from './targets.mjs';
import { hostileStorage } from './storage_cases.mjs';
import { offlineAndUpdate } from './offline.mjs';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] || join(here, '..', 'build-web'));
const site = join(build, 'site');
const shots = join(build, 'test-shots');
const content = join(here, '..', 'content');
mkdirSync(shots, { recursive: true });

const server = await serve(site);
const address = server.address;
const profiles = [];
// Each part in a browser profile of its own: its own storage, service worker and caches.
const freshContext = () => {
  const profile = mkdtempSync(join(tmpdir(), 'tinsel-chromium-'));
  profiles.push(profile);
  return launch(profile);
};
const alone = async (part) => {
  const c = await freshContext();
  try { return await part(c); } finally { await c.close(); }
};

// A cold first load on a slow phone, while the machine is otherwise quiet.
await slowPhone({ fresh: alone, address });
const context = await freshContext();

try {
  const page = context.pages()[0] || await context.newPage();
  const logged = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') logged.push(m.text()); });
  page.on('pageerror', (e) => logged.push(`page error: ${e.message}`));
  const { cdp, touch, frames, locate, object, scene, setting, tap, waitFor } = await tools(context, page);
  // Presses the tool and sweeps its hit box centre over a world rectangle of the face, row by
  // row, zigzag, 0.15 units apart (the .play driver's `scrub` sweeps the same way); each move corrects for
  // where the tool really is. Stops when the tool is taken away (its treatment done). Returns
  // the frame script times seen during the sweep.
  const scrub = async (tool, x0, y0, x1, y1, step = 0.15) => {
    const p = await locate(tool);
    if (!check(p !== null, `${tool} is there to scrub`)) return [];
    await page.evaluate(() => { window.tinsel.frameTimes.length = 0; window.tinsel.tickTimes.length = 0; });
    const rastersBefore = await page.evaluate(() => window.tinsel.rasterisations());
    const finger = { ...p };
    await touch('touchStart', finger.x, finger.y);
    await frames(2);
    const began = Date.now();
    let moves = 0;
    const cols = Math.floor((x1 - x0) / step + 1e-9) + 1, rows = Math.floor((y1 - y0) / step + 1e-9) + 1;
    // The drag keeps the press offset, so one correction at the start puts the hit box centre
    // where the finger is aimed; then the finger moves one point a frame.
    const start = await page.evaluate(([name, wx, wy]) => ({ at: window.tinsel.locate(name), want: window.tinsel.worldToPage(wx, wy) }),
      [tool, x0, y0]);
    const offset = { x: finger.x - start.at.x, y: finger.y - start.at.y };
    const pending = [];
    for (let r = 0; r < rows; ++r) {
      const row = await page.evaluate(([name, points]) => ({
        tool: window.tinsel.object(name), points: points.map(([wx, wy]) => window.tinsel.worldToPage(wx, wy)),
      }), [tool, Array.from({ length: cols }, (_, c) => [x0 + (r % 2 ? cols - 1 - c : c) * step, y0 + r * step])]);
      if (!row.tool.hitbox) break;
      for (const p of row.points) {
        finger.x = p.x + offset.x;
        finger.y = p.y + offset.y;
        // Not awaited one by one (each answer takes a few frames); the browser keeps the order.
        pending.push(touch('touchMove', finger.x, finger.y));
        await frames(1);
        ++moves;
      }
    }
    await Promise.all(pending);
    const rasters = await page.evaluate(() => window.tinsel.rasterisations()) - rastersBefore;
    console.log(`  ${tool}: ${moves} moves in ${Date.now() - began} ms, ${rasters} pictures rasterised meanwhile`);
    const times = await page.evaluate(() => window.tinsel.frameTimes.slice());
    tickTimes.push(...await page.evaluate(() => window.tinsel.tickTimes.slice()));
    await touch('touchEnd', finger.x, finger.y);
    await frames(2);
    return times;
  };

  const tickTimes = [];
  // 1. First visit: the consent panel.
  const loadStart = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.tinsel && window.tinsel.interactiveAt > 0, null, { timeout: 15000 });
  const interactive = await page.evaluate(() => window.tinsel.interactiveAt);
  console.log(`interactive ${interactive.toFixed(0)} ms after navigation (first frame drawn; ${Date.now() - loadStart} ms wall)`);
  check(await scene() === 0, 'the first run starts at the splash');
  check(await setting('consent') === 0, 'no consent before the grown-up agrees');
  await frames(30);
  await page.screenshot({ path: join(shots, '1-consent.png') });
  await tap('Agree_Button');
  check(await setting('consent') === 1, 'consent stored once agreed');
  // The first touch asked for fullscreen and for storage that is kept.
  await waitFor('fullscreen and persistent storage asked', async () => {
    const f = await page.evaluate(() => window.tinsel.firstTouch);
    return f.fullscreen !== 'asked' && f.persist !== 'asked';
  }, 3);
  await waitFor('main menu', async () => await scene() === 1, 6);
  await page.waitForTimeout(1800); // the title and buttons slide in
  await page.screenshot({ path: join(shots, '2-menu.png') });

  // 2. Play: the hub, then the spa through its loading screen.
  await tap('Play_Button');
  await waitFor('the hub', async () => await scene() === 7, 3);
  await page.waitForTimeout(1200);
  await page.screenshot({ path: join(shots, '3-selection.png') });
  await tap('Spa_Button');
  await waitFor('the loading screen', async () => await scene() === 2, 3);
  await waitFor('the spa', async () => await scene() === 3, 12);
  await page.waitForTimeout(800);

  // 3. The spa: curtain up, soap scrubbed over the face, the shower washes the foam away.
  await tap('Up');
  await waitFor('the soap button lit', async () => (await object('Soap_Button')).enabled, 4);
  await page.screenshot({ path: join(shots, '4-spa.png') });
  await tap('Soap_Button');
  await page.waitForTimeout(600);
  check((await object('Soap3')).active, 'the soap step shows its foam places');
  const soapTimes = await scrub('Soap', -1.25, -1.45, 1.25, 0.8);
  await page.waitForTimeout(600);
  check(!(await object('Face_Dust')).active, 'scrubbing the soap over the face cleaned it');
  await waitFor('the shower button lit', async () => (await object('Shower_Button')).enabled, 3);
  await page.screenshot({ path: join(shots, '5-soaped.png') });
  await tap('Shower_Button');
  await page.waitForTimeout(600);
  const showerTimes = await scrub('Shower', -1.25, -1.45, 1.25, 0.8);
  await page.waitForTimeout(600);
  check(!(await object('Soap1')).active, 'the shower washed the foam away');
  check((await object('Drops')).active, 'the shower left drops to dry');
  await page.screenshot({ path: join(shots, '6-showered.png') });
  // Esc in the page pauses the game screen; Quit is not on the panel (a page cannot close
  // itself); resume plays on.
  await page.keyboard.press('Escape');
  await waitFor('the pause panel from Esc', async () => (await object('PausePanel')).active, 2);
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, '6-paused.png') });
  check(!(await object('PauseQuit')).active, 'no Quit on the pause in the page');
  check((await object('PauseResume')).active, 'the pause offers resume');
  await tap('PauseResume');
  await waitFor('the pause panel put away', async () => !(await object('PausePanel')).active, 2);
  const times = [...soapTimes, ...showerTimes].sort((a, b) => a - b);
  if (times.length) {
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    const ticks = tickTimes.sort((a, b) => a - b);
    console.log(`  of which the module (tick and draw list): median ${ticks[Math.floor(ticks.length / 2)].toFixed(2)} ms, 95% ${ticks[Math.floor(ticks.length * 0.95)].toFixed(2)} ms, worst ${ticks[ticks.length - 1].toFixed(2)} ms`);
    console.log(`spa frame script time while scrubbing (${times.length} frames): median ${at(0.5).toFixed(2)} ms, 95% ${at(0.95).toFixed(2)} ms, worst ${times[times.length - 1].toFixed(2)} ms`);
  }
  check(await page.evaluate(() => window.tinsel.errors()) === 0, 'the game logged no errors');
  check(await page.evaluate(() => window.tinsel.audioState()) === 'running', 'sound is on after the first touch');
  check(await page.evaluate(() => window.tinsel.voices()) > 0, 'the spa is heard (voices sounding)');
  const first = await page.evaluate(() => window.tinsel.firstTouch);
  check(['granted', 'refused', 'not needed'].includes(first.fullscreen), `fullscreen asked at the first touch (${first.fullscreen})`);
  check(first.persistAsked <= 1 && ['granted', 'refused'].includes(first.persist),
    `persistent storage asked once, not at every touch (${first.persistAsked} time(s): ${first.persist})`);

  // The tab hidden: the game waits and its sound stops; shown again, both go on. Headless
  // Chromium keeps every page visible, so the page is told it is hidden as a browser tells it
  // (document.hidden, visibilityState and the visibilitychange event).
  const audioState = () => page.evaluate(() => window.tinsel.audioState());
  const setHidden = (hidden) => page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await waitFor('sound suspended with the tab hidden', async () => await audioState() === 'suspended', 3);
  const ticksHidden = await page.evaluate(() => window.tinsel.ticks);
  await frames(10);
  check(await page.evaluate(() => window.tinsel.ticks) === ticksHidden, 'hidden, the game does not tick');
  await setHidden(false);
  await waitFor('sound back with the tab shown', async () => await audioState() === 'running', 3);

  // 4. A reload keeps consent: no panel, straight on to the menu. Two more keys stand for a
  // write one store lost: the newer copy of each must win, whichever store holds it.
  await page.evaluate(() => new Promise((done) => {
    localStorage.setItem('tinsel.setting.probe_journal_newer', '5:1');
    localStorage.setItem('tinsel.setting.probe_local_newer', '900000:3');
    const open = indexedDB.open('tinsel', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('settings', 'readwrite');
      tx.objectStore('settings').put({ key: 'probe_journal_newer', value: 2, seq: 900001 });
      tx.objectStore('settings').put({ key: 'probe_local_newer', value: 4, seq: 6 });
      tx.oncomplete = () => done();
    };
  }));
  await page.reload();
  await page.waitForFunction(() => window.tinsel && window.tinsel.interactiveAt > 0, null, { timeout: 15000 });
  check(await setting('consent') === 1, 'consent kept across a reload');
  check(await setting('probe_journal_newer') === 2 && await setting('probe_local_newer') === 3,
    'at load the newer copy of a setting wins, from either store');
  const copies = await page.evaluate(() => new Promise((done) => {
    const local = localStorage.getItem('tinsel.setting.consent');
    const open = indexedDB.open('tinsel', 1);
    open.onsuccess = () => {
      const get = open.result.transaction('settings').objectStore('settings').get('consent');
      get.onsuccess = () => done({ local, journal: get.result ? get.result.value : null });
      get.onerror = () => done({ local, journal: null });
    };
    open.onerror = () => done({ local, journal: null });
  }));
  check(/^\d+:1$/.test(copies.local || '') && copies.journal === '1', `consent in both stores (localStorage ${copies.local}, IndexedDB ${copies.journal})`);
  await frames(10);
  check(!(await object('Consent')).active, 'no consent panel after the reload');
  await waitFor('main menu after the reload', async () => await scene() === 1, 8);
  // The mouse plays too: Play clicked.
  await page.waitForTimeout(1800);
  const play = await locate('Play_Button');
  if (check(play !== null, 'Play_Button is there to click')) {
    await page.mouse.click(play.x, play.y);
    await waitFor('the hub from a mouse click', async () => await scene() === 7, 3);
  }

  // 5. Other shapes: a 4:3 tablet and a 19.5:9 phone letterboxed, and a phone held upright
  // asks to be turned.
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, '7-tablet-4x3.png') });
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, '8-phone-19.5x9.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(300);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none'),
    'upright, the page asks to turn the device');
  await page.screenshot({ path: join(shots, '9-portrait.png') });
  await waitFor('sound suspended while held upright', async () => await audioState() === 'suspended', 3);
  await page.setViewportSize({ width: 1280, height: 720 });
  await waitFor('sound back once turned sideways', async () => await audioState() === 'running', 3);

  // 6. The kitchens: the corner link on the first screen starts the game at the kitchen
  // family's splash (consent is stored, so it runs on to the kitchen main menu), and the link
  // back there starts the holiday game again. It is gone once the game goes on.
  await page.setViewportSize({ width: 1280, height: 720 });
  // Asked across a reload too: no game yet (or a page going away) answers ''.
  const sceneName = () => page.evaluate(() => (window.tinsel && window.tinsel.interactiveAt > 0 ? window.tinsel.sceneName() : '')).catch(() => '');
  const linkShown = () => page.evaluate(() => { const a = document.getElementById('family'); return a && !a.hidden ? a.textContent : ''; });
  await page.goto(address);
  await page.waitForFunction(() => window.tinsel && window.tinsel.interactiveAt > 0, null, { timeout: 15000 });
  check(await linkShown() === 'Kitchens', 'the first screen shows the kitchens link');
  await page.click('#family');
  await waitFor('the kitchen splash from the link', async () => await sceneName() === 'KitchenSplash', 15);
  check(await linkShown() === 'Holiday game', 'at the kitchens the link leads back to the holiday game');
  await waitFor('the kitchen main menu', async () => await sceneName() === 'MainMenu', 8);
  check(await linkShown() === '', 'the link is gone once the game goes on');
  await frames(10);
  await page.screenshot({ path: join(shots, '10-kitchens.png') });
  check(await page.evaluate(() => window.tinsel.errors()) === 0, 'the kitchens started with no errors');

  for (const line of logged) console.log(`browser: ${line}`);
  check(!logged.some((l) => /page error|fatal|could not start|stopped/.test(l)), 'no page errors');

  // 7. Every control big enough for a child's finger on a small phone.
  await measureTargets({ context, address, content });
  await context.close();

  // 8. Whatever the stores hold, the game starts. 9. Offline, and a new build.
  await alone((c) => hostileStorage({ context: c, address }));
  await alone((c) => offlineAndUpdate({ context: c, site, build, bundler: join(here, 'bundle.mjs') }));
} finally {
  await context.close().catch(() => {});
  await server.stop();
  for (const p of profiles) rmSync(p, { recursive: true, force: true });
}

const size = (name) => {
  const data = readFileSync(join(site, name));
  return `${(statSync(join(site, name)).size / 1024).toFixed(0)} KiB (${(gzipSync(data, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped)`;
};
console.log(`download: tinsel.wasm ${size('tinsel.wasm')}, content.json (scenes, sounds, art) ${size('content.json')}, tinsel.js ${size('tinsel.js')}`);
console.log(`screenshots: ${shots}`);
if (tally.failures) {
  console.log(`${tally.failures} check(s) failed`);
  process.exit(1);
}
console.log('web test passed');
