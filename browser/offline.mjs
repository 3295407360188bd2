// Installable and offline: the manifest and its icons, the service worker keeping the whole
// build; with the network gone (and the server stopped) a reload still plays the spa; a new build
// served on the same address is picked up after two reloads and the old cache is deleted.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, serve, tools } from './harness.mjs';

const cacheNames = (page) => page.evaluate(() => caches.keys());

export async function offlineAndUpdate({ context, site, build, bundler }) {
  let server = await serve(site);
  const { address, port } = server;
  const page = await context.newPage();
  const t = await tools(context, page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  const newSite = mkdtempSync(join(tmpdir(), 'tinsel-site-'));
  try {
    await page.goto(address);
    await t.started();
    const first = await page.evaluate(() => window.tinsel.build.id);

    // What an install needs: the manifest with 192 and 512 px icons, landscape, fullscreen.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => {
        const img = new Image();
        img.src = new URL(i.src, link.href).href;
        await img.decode();
        return { sizes: i.sizes, w: img.naturalWidth, h: img.naturalHeight };
      }));
      return { ...m, icons, favicon: document.querySelector('link[rel=icon]')?.getAttribute('href') };
    });
    check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.theme_color && manifest.background_color &&
      manifest.name === 'Tinsel', `the manifest: ${manifest.name}, ${manifest.display}, ${manifest.orientation}, theme ${manifest.theme_color}`);
    check(['192x192', '512x512'].every((s) => manifest.icons.some((i) => i.sizes === s && `${i.w}x${i.h}` === s)),
      `icons at 192 and 512 px (${manifest.icons.map((i) => `${i.w}x${i.h}`).join(', ')})`);
    check(manifest.favicon === 'icon.svg', 'a favicon');

    // The worker takes the page and keeps every file of this build.
    const controlled = await t.waitFor('the service worker controls the page',
      () => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
    const kept = await page.evaluate(async (id) => {
      const cache = await caches.open(`tinsel-${id}`);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }, first);
    check(controlled && ['/', '/tinsel.wasm', '/content.json', '/tinsel.js', '/settings.js', '/icon-512.png'].every((p) => kept.includes(p)),
      `the whole build is cached under tinsel-${first} (${kept.length} files)`);

    // Offline: the server gone too, so nothing can come from the network.
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    const offlineStart = await t.started().then(() => true, () => false);
    if (check(offlineStart, 'offline, a reload starts the game from the cache')) {
      await t.frames(30);
      if ((await t.object('Consent')).active) await t.tap('Agree_Button');
      await t.waitFor('main menu offline', async () => await t.scene() === 1, 8);
      await page.waitForTimeout(1800);
      await t.tap('Play_Button');
      await t.waitFor('the hub offline', async () => await t.scene() === 7, 3);
      await page.waitForTimeout(1200);
      await t.tap('Spa_Button');
      await t.waitFor('the spa offline', async () => await t.scene() === 3, 15);
      await page.waitForTimeout(800);
      await t.tap('Up');
      await t.waitFor('the soap button lit offline', async () => (await t.object('Soap_Button')).enabled, 4);
      await t.tap('Soap_Button');
      await page.waitForTimeout(600);
      check((await t.object('Soap3')).active, 'offline, the spa plays (the soap step shows its foam places)');
      check(await page.evaluate(() => window.tinsel.errors()) === 0, 'offline, the game logged no errors');
    }

    // A new build on the same address: the first reload still runs the kept one while the new
    // worker fills its cache; the second runs the new build, and the old cache is gone.
    execFileSync(process.execPath, ['--experimental-wasi-unstable-preview1', '--no-warnings', bundler, build, '--site', newSite, '--label', 'the next build'], { stdio: 'ignore' });
    server = await serve(newSite, port);
    await context.setOffline(false);
    await page.reload();
    await t.started();
    const reloadedOnce = await page.evaluate(() => window.tinsel.build.id);
    let second = '';
    await t.waitFor('the new build cached and the old cache deleted', async () => {
      const names = await cacheNames(page);
      return names.length === 1 && names[0] !== `tinsel-${first}` && (second = names[0].slice('tinsel-'.length));
    }, 30);
    await page.reload();
    await t.started();
    const now = await page.evaluate(() => window.tinsel.build);
    check(now.id === second && now.id !== first && now.label === 'the next build',
      `after two reloads the new build runs (${first} -> ${reloadedOnce} -> ${now.id} "${now.label}")`);
    check(errors.length === 0, `offline and update: no page errors${errors.length ? ` (${errors.join('; ')})` : ''}`);
  } finally {
    await context.setOffline(false);
    await page.close();
    await server.stop();
    rmSync(newSite, { recursive: true, force: true });
  }
}
