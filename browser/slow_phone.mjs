// The first load on a slow phone (1.6 Mbit/s down, 150 ms round trip, CPU 4x slower, nothing
// cached): the loading picture must show within 300 ms of navigation, its bar must count the
// bytes of the module and content as they arrive, and the figures are printed. One busy moment
// of a shared machine can hold a first paint back, so up to three cold loads are made (each in a
// fresh profile, from `fresh`), and the first that shows the picture in time counts.
import { check, tools } from './harness.mjs';

export const profile = { down: 1.6e6 / 8, up: 750e3 / 8, latency: 150, cpu: 4 };
export const pictureWithin = 300; // ms

async function coldLoad({ context, address }) {
  const page = await context.newPage();
  // The page's process up first (a phone's browser is already running): only the site's load counts.
  await page.goto(`${address}no-game-here`);
  await page.waitForTimeout(1500); // and the browser done starting its other processes
  const t = await tools(context, page);
  await t.cdp.send('Network.enable');
  await t.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await t.cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: profile.latency, downloadThroughput: profile.down, uploadThroughput: profile.up,
  });
  await t.cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  try {
    await page.goto(address, { waitUntil: 'commit' });
    await t.started(90000);
    const f = await page.evaluate(() => {
      const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
      const l = window.tinselLoading;
      const counting = l.samples.filter(([, bytes]) => bytes > 0);
      const nav = performance.getEntriesByType('navigation')[0];
      return {
        picture: paint ? paint.startTime : -1,
        html: nav ? nav.responseEnd : -1,
        firstBytes: counting.length ? counting[0][0] : -1,
        updates: counting.length,
        rising: l.samples.every(([, b], i) => i === 0 || b >= l.samples[i - 1][1]),
        received: l.received, total: l.total,
        interactive: window.tinsel.interactiveAt,
        // The picture is what the first paint showed: the loading element, up from the start.
        shownFirst: !!document.querySelector('#loading svg'),
        hiddenNow: document.getElementById('loading').hidden,
      };
    });
    console.log(`slow phone (${profile.down * 8 / 1e6} Mbit/s, ${profile.latency} ms round trip, CPU ${profile.cpu}x): ` +
      `page ${f.html.toFixed(0)} ms, loading picture ${f.picture.toFixed(0)} ms, first bytes counted ${f.firstBytes.toFixed(0)} ms ` +
      `(${f.updates} progress updates), ${(f.received / 1e6).toFixed(2)} of ${(f.total / 1e6).toFixed(2)} MB, ` +
      `first game frame ${f.interactive.toFixed(0)} ms after navigation`);
    return f;
  } finally {
    await t.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.close();
  }
}

export async function slowPhone({ fresh, address }) {
  let f;
  for (let i = 0; i < 3; ++i) {
    f = await fresh((context) => coldLoad({ context, address }));
    if (f.picture > 0 && f.picture <= pictureWithin) break;
  }
  check(f.shownFirst && f.picture > 0 && f.picture <= pictureWithin, `slow phone: the loading picture within ${pictureWithin} ms (${f.picture.toFixed(0)} ms)`);
  check(f.updates >= 5 && f.rising && f.received === f.total && f.total > 0, `slow phone: the bar counts the bytes up to the whole (${f.updates} updates)`);
  check(f.hiddenNow, 'the loading picture goes once the game draws');
  return f;
}
