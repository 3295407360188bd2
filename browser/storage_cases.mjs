// Hostile or odd stored states: whatever localStorage and IndexedDB hold, the game starts, a copy
// that does not parse is set aside with a warning, good copies still load, and later writes are
// kept (a reload still has them).
import { check, tools } from './harness.mjs';

const L = (key) => `tinsel.setting.${key}`;
const goodJournal = (rows, version = 1) => ({ version, stores: [{ name: 'settings', options: { keyPath: 'key' }, rows }] });

// local: localStorage entries; db: the "tinsel" database to make; expect: settings after load
// (64-bit decimal text); warn: a console warning that must be seen; aside: localStorage keys
// where bad copies must be found.
export const cases = [
  {
    name: 'a "tinsel" database without a "settings" store',
    local: { [L('consent')]: '7:1' },
    db: { version: 3, stores: [{ name: 'other', options: { keyPath: 'id' }, rows: [{ id: 1 }] }] },
    expect: { consent: '1' }, warn: /wrong shape/,
  },
  {
    name: 'a "settings" store with a key generator and no key path',
    db: { version: 1, stores: [{ name: 'settings', options: { autoIncrement: true }, rows: [{ key: 'coins', value: '5', seq: 3 }] }] },
    expect: { consent: '0', coins: '0' }, warn: /wrong shape/,
  },
  {
    name: 'a well-shaped journal at a later version than the page knows',
    db: goodJournal([{ key: 'consent', value: '1', seq: 4 }], 9),
    expect: { consent: '1' },
  },
  {
    name: 'a 400-digit sequence number',
    local: { [L('consent')]: `${'9'.repeat(400)}:1`, [L('coins')]: '5:40' },
    expect: { consent: '0', coins: '40' }, warn: /bad sequence number/, aside: ['tinsel.aside.local.consent'],
  },
  {
    name: 'the 64-bit edges, kept exactly',
    local: { [L('big')]: '1:9223372036854775807', [L('small')]: '2:-9223372036854775808' },
    expect: { big: '9223372036854775807', small: '-9223372036854775808' },
  },
  {
    name: 'numbers outside 64 bits refused, not wrapped',
    local: { [L('coins')]: '1:9223372036854775808', [L('stars')]: '2:18446744073709551621', [L('gems')]: '3:-9223372036854775809' },
    expect: { coins: '0', stars: '0', gems: '0' }, warn: /not a 64-bit value/,
    aside: ['tinsel.aside.local.coins', 'tinsel.aside.local.stars', 'tinsel.aside.local.gems'],
  },
  {
    name: 'localStorage text that is not "sequence:value"',
    local: {
      [L('a')]: 'abc', [L('b')]: '', [L('c')]: '1:', [L('d')]: ':5', [L('e')]: '1:2:3', [L('f')]: '-1:5',
      [L('g')]: '1:0x10', [L('h')]: '1e3:5', [L('i')]: '0:5', [L('')]: '1:1', [L('consent')]: '3:1',
    },
    expect: { a: '0', b: '0', c: '0', d: '0', e: '0', f: '0', g: '0', h: '0', i: '0', consent: '1' }, warn: /not "sequence:value"/,
  },
  {
    name: 'journal rows of the wrong shape beside good ones',
    db: goodJournal([
      { key: 'coins', value: '1e5', seq: 2 }, { key: 'stars', value: '12', seq: 'x' }, { key: 7, value: '1', seq: 1 },
      { key: 'gems', value: '99999999999999999999999', seq: 3 }, { key: 'hats', value: '4', seq: 2 ** 60 },
      { key: 'consent', value: 1, seq: 5 }, { key: 'shoes', value: '12', seq: 6 },
    ]),
    expect: { coins: '0', stars: '0', gems: '0', hats: '0', consent: '1', shoes: '12' }, warn: /set aside journal copy/,
    aside: ['tinsel.aside.journal.coins', 'tinsel.aside.journal.gems'],
  },
];

// Runs in the page: empties both stores, then lays out the case's.
async function layOut(c) {
  localStorage.clear();
  await new Promise((done) => {
    const r = indexedDB.deleteDatabase('tinsel');
    r.onsuccess = r.onerror = r.onblocked = () => done();
  });
  for (const [k, v] of Object.entries(c.local || {})) localStorage.setItem(k, v);
  if (!c.db) return;
  await new Promise((done, fail) => {
    const r = indexedDB.open('tinsel', c.db.version);
    r.onupgradeneeded = () => { for (const s of c.db.stores) r.result.createObjectStore(s.name, s.options); };
    r.onerror = () => fail(r.error);
    r.onsuccess = () => {
      const db = r.result;
      const tx = db.transaction(c.db.stores.map((s) => s.name), 'readwrite');
      for (const s of c.db.stores) for (const row of s.rows || []) tx.objectStore(s.name).put(row);
      tx.oncomplete = () => { db.close(); done(); };
      tx.onerror = () => fail(tx.error);
    };
  });
}

export async function hostileStorage({ context, address }) {
  const page = await context.newPage();
  const t = await tools(context, page);
  let warnings = [];
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  for (const c of cases) {
    // A page of the same origin without the game, so nothing holds the database open.
    await page.goto(`${address}no-game-here`);
    await page.evaluate(layOut, c);
    warnings = [];
    await page.goto(address);
    const started = await t.started(15000).then(() => true, () => false);
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    if (!check(started, `${c.name}: the game starts${started ? '' : ` (the page says "${status}")`}`)) continue;
    const got = await page.evaluate((keys) => Object.fromEntries(keys.map((k) => [k, window.tinsel.setting64(k)])), Object.keys(c.expect));
    const wrong = Object.keys(c.expect).filter((k) => got[k] !== c.expect[k]);
    check(wrong.length === 0, `${c.name}: settings as expected${wrong.length ? ` (${wrong.map((k) => `${k} ${got[k]}, not ${c.expect[k]}`).join('; ')})` : ''}`);
    if (c.warn) check(warnings.some((w) => c.warn.test(w)), `${c.name}: warned (${c.warn})`);
    else check(!warnings.some((w) => /settings:/.test(w)), `${c.name}: no settings warning`);
    if (c.aside) {
      const kept = await page.evaluate((keys) => keys.filter((k) => localStorage.getItem(k) !== null), c.aside);
      check(kept.length === c.aside.length, `${c.name}: the bad copies set aside (${kept.length} of ${c.aside.length})`);
    }
    // Later writes are kept: agree at the consent panel (where it shows), reload, still agreed,
    // and in both stores.
    if (c.expect.consent === '0') {
      await t.frames(30);
      await t.tap('Agree_Button');
      await page.reload();
      await t.started();
      const copies = await page.evaluate(() => new Promise((done) => {
        const local = localStorage.getItem('tinsel.setting.consent');
        const open = indexedDB.open('tinsel');
        open.onsuccess = () => {
          try {
            const get = open.result.transaction('settings').objectStore('settings').get('consent');
            get.onsuccess = () => { done({ local, journal: get.result ? get.result.value : null }); open.result.close(); };
            get.onerror = () => done({ local, journal: null });
          } catch (e) { done({ local, journal: `unreadable: ${e.message}` }); }
        };
        open.onerror = () => done({ local, journal: null });
      }));
      check(await t.setting('consent') === 1 && /^\d+:1$/.test(copies.local || '') && copies.journal === '1',
        `${c.name}: a later write is kept across a reload (localStorage ${copies.local}, IndexedDB ${copies.journal})`);
    }
    check(await page.evaluate(() => window.tinsel.errors()) === 0, `${c.name}: the game logged no errors`);
  }
  check(errors.length === 0, `hostile storage: no page errors${errors.length ? ` (${errors.join('; ')})` : ''}`);
  await page.close();
}
