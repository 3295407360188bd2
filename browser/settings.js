// The page's settings store: each write goes to localStorage at once (synchronous) and to an
// IndexedDB journal committed with strict durability. Every write carries a sequence number; at
// load the newer of the two copies of a key wins, so a write survives whichever store the
// browser kept. Whatever the stores hold, loading never fails: a copy that does not parse
// (a value outside 64 bits, a sequence number out of bounds, a wrong-shaped row) is set aside
// under "tinsel.aside." with a console warning, and a journal of the wrong shape is made anew.

const storePrefix = 'tinsel.setting.';
const asidePrefix = 'tinsel.aside.';
const dbName = 'tinsel';
const storeName = 'settings';
// Far beyond any number of writes (one a second for millions of years) and exact as a double.
export const maxSequence = 2 ** 48;
const int64 = { min: -(2n ** 63n), max: 2n ** 63n - 1n };

let sequence = 0;
let journal = null;

// A decimal integer within 64 bits, else null (never wrapped).
export function parseValue(text) {
  if (typeof text !== 'string' || !/^-?\d{1,20}$/.test(text)) return null;
  const v = BigInt(text);
  return v >= int64.min && v <= int64.max ? v : null;
}

// The journal holds values as decimal text; whole numbers written by hand are taken too.
function journalValue(v) {
  if (typeof v === 'number') return Number.isSafeInteger(v) ? BigInt(v) : null;
  if (typeof v === 'bigint') return v >= int64.min && v <= int64.max ? v : null;
  return parseValue(v);
}

export function parseSequence(n) {
  if (typeof n === 'string') n = /^\d{1,16}$/.test(n) ? Number(n) : NaN;
  return Number.isSafeInteger(n) && n >= 1 && n <= maxSequence ? n : null;
}

// A copy that does not parse: kept for a grown-up to look at, out of the game's way.
function setAside(where, key, raw, why) {
  const text = String(raw).slice(0, 200);
  console.warn(`settings: set aside ${where} copy of "${String(key).slice(0, 80)}" (${why}): ${text}`);
  try { localStorage.setItem(`${asidePrefix}${where}.${key}`, String(raw).slice(0, 4096)); } catch { /* full or blocked */ }
}

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// The journal is a store "settings" keyed by "key" (no key generator).
function wellShaped(db) {
  try {
    if (!db.objectStoreNames.contains(storeName)) return false;
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    return store.keyPath === 'key' && !store.autoIncrement;
  } catch { return false; }
}

function open(version, remake) {
  return new Promise((resolve, reject) => {
    const r = version ? indexedDB.open(dbName, version) : indexedDB.open(dbName);
    r.onupgradeneeded = () => {
      const db = r.result;
      if (remake && db.objectStoreNames.contains(storeName)) db.deleteObjectStore(storeName);
      if (!db.objectStoreNames.contains(storeName)) db.createObjectStore(storeName, { keyPath: 'key' });
    };
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
    r.onblocked = () => reject(new Error('blocked by another tab'));
  });
}

// Opens the journal at whatever version it has; one of the wrong shape (another page's, or
// damaged) is upgraded to a new, empty "settings" store. Null when the browser has none.
async function openJournal() {
  if (!('indexedDB' in self)) return null;
  try {
    let db = await open(0, false);
    if (wellShaped(db)) return db;
    const version = db.version;
    db.close();
    console.warn(`settings: the IndexedDB journal had the wrong shape (version ${version}, stores: ${[...db.objectStoreNames].join(', ') || 'none'}); made anew`);
    db = await open(version + 1, true);
    return wellShaped(db) ? db : null;
  } catch (e) {
    console.warn('settings: no IndexedDB journal', e);
    return null;
  }
}

async function readJournal(db) {
  if (!db) return [];
  try {
    const tx = db.transaction(storeName, 'readwrite');
    const store = tx.objectStore(storeName);
    const rows = await request(store.getAll());
    const good = [];
    for (const row of rows) {
      const key = row && row.key;
      const value = row ? journalValue(row.value) : null;
      const seq = row ? parseSequence(row.seq) : null;
      if (typeof key === 'string' && key !== '' && value !== null && seq !== null) {
        good.push({ key, value, seq });
        continue;
      }
      setAside('journal', typeof key === 'string' ? key : JSON.stringify(key), safeJson(row),
        typeof key !== 'string' || key === '' ? 'not a key' : value === null ? 'not a 64-bit value' : 'bad sequence number');
      try { store.delete(key); } catch { /* a key IndexedDB cannot even name */ }
    }
    return good;
  } catch (e) {
    console.warn('settings: the IndexedDB journal is unreadable', e);
    return [];
  }
}

function safeJson(v) {
  try { return JSON.stringify(v, (k, x) => (typeof x === 'bigint' ? `${x}n` : x)); } catch { return String(v); }
}

function readLocal() {
  const rows = [];
  let names = [];
  try {
    for (let i = 0; i < localStorage.length; ++i) names.push(localStorage.key(i));
  } catch (e) {
    console.warn('settings: localStorage unreadable', e);
    return rows;
  }
  for (const name of names) {
    if (!name || !name.startsWith(storePrefix)) continue;
    const key = name.slice(storePrefix.length);
    let raw = null;
    try { raw = localStorage.getItem(name); } catch { continue; }
    const m = /^(\d+):(-?\d+)$/.exec(raw || '');
    const seq = m ? parseSequence(m[1]) : null;
    const value = m ? parseValue(m[2]) : null;
    if (key !== '' && seq !== null && value !== null) {
      rows.push({ key, value, seq });
      continue;
    }
    setAside('local', key, raw, !m || key === '' ? 'not "sequence:value"' : seq === null ? 'bad sequence number' : 'not a 64-bit value');
    try { localStorage.removeItem(name); } catch { /* blocked */ }
  }
  return rows;
}

/// Every stored setting, the newer copy of each: Map key -> {value: BigInt, seq}. Never rejects.
export async function loadSettings() {
  const values = new Map();
  const keep = ({ key, value, seq }) => {
    const old = values.get(key);
    if (!old || seq > old.seq) values.set(key, { value, seq });
    sequence = Math.max(sequence, seq);
  };
  readLocal().forEach(keep);
  journal = await openJournal();
  (await readJournal(journal)).forEach(keep);
  return values;
}

/// One write (value a BigInt within 64 bits); false when no store took it.
export function storeSetting(key, value) {
  const seq = Math.min(++sequence, maxSequence);
  let stored = false;
  try {
    localStorage.setItem(storePrefix + key, `${seq}:${value}`);
    stored = true;
  } catch (e) { console.warn('settings: localStorage refused', e); }
  if (journal) {
    try {
      const tx = journal.transaction(storeName, 'readwrite', { durability: 'strict' });
      tx.objectStore(storeName).put({ key, value: String(value), seq });
      stored = true;
    } catch (e) { console.warn('settings: IndexedDB refused', e); }
  }
  return stored;
}
