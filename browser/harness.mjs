// What the browser test's parts share: the checks' tally, the site server, Debian's headless
// Chromium, and a page's touch and query helpers.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export const tally = { failures: 0 };
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) tally.failures++;
  return ok;
}

function chromiumPath() {
  if (process.env.TINSEL_CHROMIUM) return process.env.TINSEL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH');
}

/// The site served as ./web serves it; port 0 picks a free one. Resolves to {address, port, stop}.
export function serve(site, port = 0) {
  const server = spawn(process.execPath, [join(here, 'serve.mjs'), site, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  let exited = false;
  const gone = new Promise((resolve) => server.once('exit', () => { exited = true; resolve(); }));
  return new Promise((done, fail) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/open (http:\S+)/);
      if (m) {
        const address = m[1];
        done({
          address, port: Number(new URL(address).port),
          stop: () => { if (!exited) server.kill(); return gone; },
        });
      }
    });
    server.on('exit', (code) => fail(new Error(`server exited ${code}`))); // before it said where
  });
}

export function launch(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // The sandbox stays on, except as root, where Chromium will not start with it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 720 },
    hasTouch: true,
    isMobile: false,
    ...options,
  });
}

/// Touch, frames and the game's test hooks on one page.
export async function tools(context, page) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  const frames = (n) => page.evaluate((n) => new Promise((done) => {
    const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
  const locate = (name) => page.evaluate((n) => window.tinsel.locate(n), name);
  const object = (name) => page.evaluate((n) => window.tinsel.object(n), name);
  const scene = () => page.evaluate(() => window.tinsel.scene());
  const setting = (key) => page.evaluate((k) => window.tinsel.setting(k), key);
  const tap = async (name) => {
    const p = await locate(name);
    if (!check(p !== null, `${name} is there to tap`)) return;
    await touch('touchStart', p.x, p.y);
    await frames(2);
    await touch('touchEnd', p.x, p.y);
    await frames(2);
  };
  const waitFor = async (what, test, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await test()) return true;
      await page.waitForTimeout(50);
    }
    return check(false, `${what} within ${seconds} s`);
  };
  const started = (timeout = 15000) =>
    page.waitForFunction(() => window.tinsel && window.tinsel.interactiveAt > 0, null, { timeout });
  return { cdp, touch, frames, locate, object, scene, setting, tap, waitFor, started };
}
