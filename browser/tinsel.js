// The page around the game module (tinsel.wasm, the shared C++ runtime built for wasm32-wasi):
// a small WASI host over an in-memory copy of the content folder, the canvas that plays the
// module's draw list, Web Audio for the synthesised sounds, and the settings store (settings.js).
import { loadSettings, storeSetting } from './settings.js';

const build = { id: 'dev', label: '', bytes: {} }; // filled in by bundle.mjs

const status = document.getElementById('status');
const loading = document.getElementById('loading');
const canvas = document.getElementById('stage');
const ctx = canvas.getContext('2d', { alpha: false });
const decoder = new TextDecoder();
const encoder = new TextEncoder();

function fail(message) {
  loading.hidden = true;
  status.textContent = message;
  status.classList.add('shown');
  console.error(message);
}

// ---- where the game starts: the page's address says (#kitchens, or #start=SCENE for grown-ups
// testing a scene); the link in the corner goes to the other start. Another start reloads the
// page, as the module starts once. ----
const starts = { kitchens: 'KitchenSplash' };
function startScene() {
  const hash = decodeURIComponent(location.hash.replace(/^#/, ''));
  if (hash.startsWith('start=')) return hash.slice('start='.length);
  return starts[hash] || '';
}
const family = document.getElementById('family');
// `say` gives the page's words in the game's language once the game has started.
function labelFamily(say = (text) => text) {
  if (!family) return;
  const kitchens = startScene() === starts.kitchens;
  family.href = kitchens ? '#' : '#kitchens';
  family.textContent = say(kitchens ? 'Holiday game' : 'Kitchens');
}
labelFamily();
addEventListener('hashchange', () => location.reload());

// ---- content: one bundle of every content file, served as an in-memory folder ----
let files = new Map(); // "content/scenes/x.json" -> Uint8Array

// ---- a WASI host: just what the runtime's libc uses ----
const ERRNO = { success: 0, badf: 8, inval: 28, noent: 44, notdir: 54, nosys: 52, isdir: 31 };
const FILETYPE = { chr: 2, dir: 3, file: 4 };
let memory = null;
const view = () => new DataView(memory.buffer);
const bytes = () => new Uint8Array(memory.buffer);
const readString = (ptr, len) => decoder.decode(bytes().subarray(ptr, ptr + len));
const fds = new Map([[3, { dir: '' }]]); // 3: the preopened "/"
let nextFd = 4;
const lines = { 1: '', 2: '' };
let lastError = ''; // the module's last line on stderr: why it stopped, if it did

function resolvePath(dirFd, ptr, len) {
  const base = fds.get(dirFd);
  if (!base || base.dir === undefined) return null;
  const parts = [];
  for (const p of (base.dir + '/' + readString(ptr, len)).split('/')) {
    if (p === '' || p === '.') continue;
    if (p === '..') parts.pop(); else parts.push(p);
  }
  return parts.join('/');
}

const dirs = new Set(['']);
function isDir(path) { return dirs.has(path); }

function writeStat(ptr, type, size) {
  const v = view();
  for (let i = 0; i < 64; i += 8) v.setBigUint64(ptr + i, 0n, true);
  v.setUint8(ptr + 16, type);
  v.setBigUint64(ptr + 24, 1n, true);
  v.setBigUint64(ptr + 32, BigInt(size), true);
}

const wasi = {
  args_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return 0; },
  args_get() { return 0; },
  environ_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return 0; },
  environ_get() { return 0; },
  clock_time_get(id, precision, out) {
    view().setBigUint64(out, BigInt(Math.round(performance.now() * 1e6)), true);
    return 0;
  },
  random_get(ptr, len) { crypto.getRandomValues(bytes().subarray(ptr, ptr + len)); return 0; },
  proc_exit(code) { throw new Error(`the game stopped (exit ${code})`); },
  fd_prestat_get(fd, out) {
    if (fd !== 3) return ERRNO.badf;
    view().setUint8(out, 0);
    view().setUint32(out + 4, 1, true);
    return 0;
  },
  fd_prestat_dir_name(fd, ptr, len) {
    if (fd !== 3) return ERRNO.badf;
    bytes()[ptr] = 0x2f; // "/"
    return 0;
  },
  fd_fdstat_get(fd, out) {
    const f = fds.get(fd);
    const type = fd <= 2 ? FILETYPE.chr : f ? (f.dir !== undefined ? FILETYPE.dir : FILETYPE.file) : -1;
    if (type < 0) return ERRNO.badf;
    const v = view();
    v.setUint8(out, type);
    v.setUint16(out + 2, 0, true);
    v.setBigUint64(out + 8, 0xffffffffn, true);
    v.setBigUint64(out + 16, 0xffffffffn, true);
    return 0;
  },
  fd_fdstat_set_flags() { return 0; },
  fd_filestat_get(fd, out) {
    const f = fds.get(fd);
    if (!f) return ERRNO.badf;
    writeStat(out, f.dir !== undefined ? FILETYPE.dir : FILETYPE.file, f.data ? f.data.length : 0);
    return 0;
  },
  path_filestat_get(dirFd, flags, ptr, len, out) {
    const path = resolvePath(dirFd, ptr, len);
    if (path === null) return ERRNO.badf;
    const data = files.get(path);
    if (data) writeStat(out, FILETYPE.file, data.length);
    else if (isDir(path)) writeStat(out, FILETYPE.dir, 0);
    else return ERRNO.noent;
    return 0;
  },
  path_open(dirFd, dirflags, ptr, len, oflags, rightsBase, rightsInherit, fdflags, out) {
    const path = resolvePath(dirFd, ptr, len);
    if (path === null) return ERRNO.badf;
    const data = files.get(path);
    let entry;
    if (data) {
      if (oflags & 2) return ERRNO.notdir; // O_DIRECTORY
      entry = { data, pos: 0 };
    } else if (isDir(path)) {
      entry = { dir: path };
    } else {
      return ERRNO.noent; // read-only: nothing is ever created
    }
    const fd = nextFd++;
    fds.set(fd, entry);
    view().setUint32(out, fd, true);
    return 0;
  },
  fd_read(fd, iovs, count, out) {
    const f = fds.get(fd);
    if (!f || !f.data) return ERRNO.badf;
    const v = view();
    let total = 0;
    for (let i = 0; i < count; ++i) {
      const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
      const chunk = f.data.subarray(f.pos, f.pos + len);
      bytes().set(chunk, ptr);
      f.pos += chunk.length;
      total += chunk.length;
      if (chunk.length < len) break;
    }
    v.setUint32(out, total, true);
    return 0;
  },
  fd_seek(fd, offset, whence, out) {
    const f = fds.get(fd);
    if (!f || !f.data) return ERRNO.badf;
    const base = whence === 0 ? 0 : whence === 1 ? f.pos : f.data.length;
    const pos = base + Number(offset);
    if (pos < 0) return ERRNO.inval;
    f.pos = pos;
    view().setBigUint64(out, BigInt(pos), true);
    return 0;
  },
  fd_close(fd) { return fds.delete(fd) ? 0 : ERRNO.badf; },
  fd_write(fd, iovs, count, out) {
    const v = view();
    let total = 0, text = '';
    for (let i = 0; i < count; ++i) {
      const ptr = v.getUint32(iovs + i * 8, true), len = v.getUint32(iovs + i * 8 + 4, true);
      text += readString(ptr, len);
      total += len;
    }
    if (fd === 1 || fd === 2) {
      const all = lines[fd] + text;
      const parts = all.split('\n');
      lines[fd] = parts.pop();
      for (const line of parts) (fd === 2 ? console.warn : console.log)(line);
      if (fd === 2 && parts.length) lastError = parts[parts.length - 1];
    }
    v.setUint32(out, total, true);
    return 0;
  },
  fd_readdir() { return ERRNO.nosys; },
  poll_oneoff() { return ERRNO.nosys; },
  sched_yield() { return 0; },
};

// ---- art: each SVG drawn by the browser, rasterised once per size step and cached ----
const names = new Map(); // id -> {kind, text}
const art = new Map();   // asset path -> {image, ready, w, h, rasters: Map}
const stepsPerOctave = 4;
let rasterCount = 0; // rasterisations so far (a tween should not make one every frame)
const maxSide = 4096;

function artFor(path) {
  let a = art.get(path);
  if (a) return a;
  a = { image: new Image(), ready: false, w: 0, h: 0, rasters: new Map() };
  const data = files.get(`content/art/${path}.svg`);
  if (data) {
    a.image.onload = () => { a.ready = true; a.w = a.image.naturalWidth; a.h = a.image.naturalHeight; };
    a.image.onerror = () => console.warn(`art "${path}": the browser cannot draw it`);
    a.image.src = URL.createObjectURL(new Blob([data], { type: 'image/svg+xml' }));
  }
  art.set(path, a);
  return a;
}

function raster(a, w, h, r, g, b) {
  if (!a.ready || !(a.w > 0 && a.h > 0)) return null;
  const s = Math.max(w / a.w, h / a.h);
  if (!(s > 0)) return null;
  // Never below the SVG's own size, and a raster up to an octave larger is reused: a picture
  // growing or shrinking in a tween is rasterised a few times, not at every step.
  const wanted = Math.max(0, Math.min(64, Math.ceil(Math.log2(s) * stepsPerOctave - 1e-9)));
  const tinted = r < 0.999 || g < 0.999 || b < 0.999;
  const tint = tinted ? `:${Math.round(r * 32)},${Math.round(g * 32)},${Math.round(b * 32)}` : '';
  for (let k = wanted; k <= wanted + stepsPerOctave; ++k) {
    const c = a.rasters.get(`${k}${tint}`);
    if (c) return c;
  }
  const step = wanted, key = `${step}${tint}`;
  let c;
  const scale = Math.min(2 ** (step / stepsPerOctave), maxSide / Math.max(a.w, a.h));
  c = document.createElement('canvas');
  c.width = Math.max(1, Math.ceil(a.w * scale));
  c.height = Math.max(1, Math.ceil(a.h * scale));
  const x = c.getContext('2d');
  x.drawImage(a.image, 0, 0, c.width, c.height);
  if (tinted) {
    // Multiply by the tint, then keep only the picture's own shape.
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
    x.fillRect(0, 0, c.width, c.height);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(a.image, 0, 0, c.width, c.height);
  }
  a.rasters.set(key, c);
  ++rasterCount;
  return c;
}

const rgba = (r, g, b, a = 1) => `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)},${a})`;

let stageClip = [0, 0, 0, 0];
const shineLayer = document.createElement('canvas');
function setClip(x, y, w, h) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.restore();
  ctx.save();
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
}

function play(list) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.save();
  let i = 0;
  while (i < list.length) {
    const op = list[i];
    if (op === 1) { // frame
      ctx.restore();
      ctx.save();
      ctx.fillStyle = rgba(list[i + 1], list[i + 2], list[i + 3]);
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      stageClip = [list[i + 4], list[i + 5], list[i + 6], list[i + 7]];
      ctx.fillStyle = rgba(list[i + 8], list[i + 9], list[i + 10]);
      ctx.fillRect(...stageClip);
      setClip(...stageClip);
      i += 11;
    } else if (op === 8) { // backdrop: the bars show the scene's backdrop, enlarged and darkened
      const a = artFor(names.get(list[i + 1]).text);
      const c = raster(a, list[i + 6], list[i + 7], list[i + 8], list[i + 9], list[i + 10]);
      if (c) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.restore();
        ctx.save();
        ctx.beginPath();
        ctx.rect(0, 0, canvas.width, canvas.height);
        ctx.rect(...stageClip);
        ctx.clip('evenodd');
        const w = list[i + 4], h = list[i + 5];
        ctx.drawImage(c, list[i + 2] - w / 2, list[i + 3] - h / 2, w, h);
        setClip(...stageClip);
      }
      i += 11;
    } else if (op === 2) { // clip
      if (list[i + 3] < 0) setClip(...stageClip); else setClip(list[i + 1], list[i + 2], list[i + 3], list[i + 4]);
      i += 5;
    } else if (op === 3) { // image
      const a = artFor(names.get(list[i + 1]).text);
      const w = list[i + 4], h = list[i + 5], fill = list[i + 9];
      const c = raster(a, fill < 1 ? w / Math.max(fill, 1e-3) : w, h, list[i + 10], list[i + 11], list[i + 12]);
      if (c) {
        const angle = list[i + 6], fx = list[i + 7] ? -1 : 1, fy = list[i + 8] ? -1 : 1;
        const alpha = Math.min(1, list[i + 13]);
        if (angle === 0) {
          ctx.setTransform(fx, 0, 0, fy, list[i + 2], list[i + 3]);
        } else {
          const cos = Math.cos(angle), sin = Math.sin(angle);
          ctx.setTransform(cos * fx, sin * fx, -sin * fy, cos * fy, list[i + 2], list[i + 3]);
        }
        if (alpha !== 1) ctx.globalAlpha = alpha;
        ctx.drawImage(c, 0, 0, Math.max(1, c.width * fill), c.height, -w / 2, -h / 2, w, h);
        if (alpha !== 1) ctx.globalAlpha = 1;
      }
      i += 14;
    } else if (op === 7) { // shine: the silhouette lit through a diagonal stripe, added
      const a = artFor(names.get(list[i + 1]).text);
      const w = list[i + 4], h = list[i + 5];
      const c = raster(a, w, h, 1, 1, 1);
      if (c) {
        shineLayer.width = c.width;
        shineLayer.height = c.height;
        const s = shineLayer.getContext('2d');
        s.drawImage(c, 0, 0);
        s.globalCompositeOperation = 'source-in';
        // q = 0.75 u + 0.45 (1 - v) over the picture (u right, v down): the stripe lies where
        // q is within 0.16 of its centre; at most 60% white.
        const gx = 0.75 / c.width, gy = -0.45 / c.height, g2 = gx * gx + gy * gy;
        const at = (q) => [(q * gx) / g2, c.height + (q * gy) / g2];
        const centre = list[i + 9], half = 0.16, alpha = 0.6 * Math.min(1, list[i + 13]);
        const gradient = s.createLinearGradient(...at(centre - half), ...at(centre + half));
        gradient.addColorStop(0, 'rgba(255,255,255,0)');
        gradient.addColorStop(0.5, `rgba(255,255,255,${alpha})`);
        gradient.addColorStop(1, 'rgba(255,255,255,0)');
        s.fillStyle = gradient;
        s.fillRect(0, 0, c.width, c.height);
        const angle = list[i + 6], fx = list[i + 7] ? -1 : 1, fy = list[i + 8] ? -1 : 1;
        const cos = Math.cos(angle), sin = Math.sin(angle);
        ctx.setTransform(cos * fx, sin * fx, -sin * fy, cos * fy, list[i + 2], list[i + 3]);
        ctx.globalCompositeOperation = 'lighter';
        ctx.drawImage(shineLayer, -w / 2, -h / 2, w, h);
        ctx.globalCompositeOperation = 'source-over';
      }
      i += 14;
    } else if (op === 4) { // rect
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = rgba(list[i + 5], list[i + 6], list[i + 7], list[i + 8]);
      ctx.fillRect(list[i + 1], list[i + 2], list[i + 3], list[i + 4]);
      i += 9;
    } else if (op === 5) { // text
      const text = names.get(list[i + 1]).text, px = list[i + 4];
      ctx.setTransform(1, 0, 0, 1, list[i + 2], list[i + 3]);
      ctx.rotate(list[i + 5]);
      ctx.font = `bold ${px}px Andika, sans-serif`;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = rgba(list[i + 6], list[i + 7], list[i + 8], list[i + 9]);
      const rows = text.split('\n');
      rows.forEach((row, n) => ctx.fillText(row, 0, (n - (rows.length - 1) / 2) * px * 1.2));
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      i += 10;
    } else if (op === 6) { // dot
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = rgba(list[i + 4], list[i + 5], list[i + 6], list[i + 7]);
      ctx.beginPath();
      ctx.arc(list[i + 1], list[i + 2], list[i + 3] / 2, 0, Math.PI * 2);
      ctx.fill();
      i += 8;
    } else {
      console.error(`draw list: unknown command ${op} at ${i}`);
      break;
    }
  }
  ctx.restore();
}

// ---- sound: samples from the synthesiser, played once the child has touched the page ----
let audio = null;
const clips = new Map();  // id -> {pcm: Float32Array, rate, buffer}
const voices = new Map(); // id -> {source, gain}
// Loops asked for before sound was allowed (the menu tune): they start at the first touch.
const waitingLoops = new Map(); // voice -> {id, volume}

function unlockAudio() {
  if (!audio) {
    const Context = self.AudioContext || self.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
  }
  const startWaiting = () => {
    for (const [voice, { id, volume }] of waitingLoops) sound.sound_play(voice, id, 1, volume);
    waitingLoops.clear();
  };
  if (audio.state === 'suspended') audio.resume().then(startWaiting, () => {});
  else startWaiting();
}

// A voice ends with its source, unless the source was stopped to hold it for a pause.
function endVoice(voice, source) {
  const v = voices.get(voice);
  if (v && v.source === source && !v.held) voices.delete(voice);
}

const sound = {
  sound_define(id, ptr, samples, rate) {
    const pcm = new Int16Array(memory.buffer, ptr, samples);
    const f = new Float32Array(samples);
    for (let i = 0; i < samples; ++i) f[i] = pcm[i] / 32768;
    clips.set(id, { pcm: f, rate, buffer: null });
  },
  sound_play(voice, id, loop, volume) {
    const clip = clips.get(id);
    if (!clip) return;
    if (!audio || audio.state !== 'running') {
      if (loop) waitingLoops.set(voice, { id, volume });
      return;
    }
    if (!clip.buffer) {
      clip.buffer = audio.createBuffer(1, clip.pcm.length, clip.rate);
      clip.buffer.copyToChannel(clip.pcm, 0);
    }
    const source = audio.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = !!loop;
    const gain = audio.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    source.connect(gain).connect(audio.destination);
    source.onended = () => endVoice(voice, source);
    source.start();
    voices.set(voice, { source, gain, clip, loop: !!loop, startedAt: audio.currentTime, offset: 0 });
  },
  // The game's pause holds a voice where it is: a buffer source cannot pause, so it is stopped
  // and a new one started later from the same place.
  sound_hold(voice, held) {
    const v = voices.get(voice);
    if (!v || !audio) return;
    const length = v.clip.buffer.duration;
    if (held && !v.held) {
      const played = v.offset + (audio.currentTime - v.startedAt);
      v.offset = v.loop ? played % length : Math.min(played, length);
      v.held = true;
      try { v.source.stop(); } catch (e) { /* already ended */ }
    } else if (!held && v.held) {
      v.held = false;
      const source = audio.createBufferSource();
      source.buffer = v.clip.buffer;
      source.loop = v.loop;
      source.connect(v.gain);
      source.onended = () => endVoice(voice, source);
      source.start(0, v.offset);
      v.source = source;
      v.startedAt = audio.currentTime;
    }
  },
  sound_stop(voice) {
    waitingLoops.delete(voice);
    const v = voices.get(voice);
    if (!v) return;
    voices.delete(voice);
    try { v.source.stop(); } catch (e) { /* already ended */ }
  },
  sound_volume(voice, volume) {
    if (waitingLoops.has(voice)) waitingLoops.get(voice).volume = volume;
    const v = voices.get(voice);
    if (v) v.gain.gain.value = Math.max(0, Math.min(1, volume));
  },
};

// ---- loading: the picture in the page shows from the first paint; the bar counts the bytes
// of the module and the content as they arrive (sizes from the build, as the server may gzip) ----
const progress = { shownAt: 0, samples: [], received: 0, total: Object.values(build.bytes).reduce((a, b) => a + b, 0) };
window.tinselLoading = progress; // for the test
const kb = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(1)} MB` : `${Math.round(n / 1e3)} KB`);
let progressPending = false;
function showProgress() {
  if (progressPending) return;
  progressPending = true;
  requestAnimationFrame(() => {
    progressPending = false;
    const { received, total } = progress;
    const part = total ? Math.min(1, received / total) : 0;
    document.getElementById('fill').style.width = `${(part * 100).toFixed(1)}%`;
    document.getElementById('bytes').textContent = total ? `${kb(received)} of ${kb(total)}` : kb(received);
    loading.setAttribute('aria-valuenow', String(Math.round(part * 100)));
    progress.samples.push([performance.now(), received]);
  });
}

async function download(name) {
  const r = await fetch(name);
  if (!r.ok) throw new Error(`${name}: ${r.status}`);
  if (!r.body) {
    const all = new Uint8Array(await r.arrayBuffer());
    progress.received += all.length;
    showProgress();
    return all;
  }
  const reader = r.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    progress.received += value.length;
    showProgress();
  }
  const all = new Uint8Array(length);
  let at = 0;
  for (const c of chunks) { all.set(c, at); at += c.length; }
  return all;
}

// ---- the first touch: fullscreen where the browser allows it (not when installed, already
// fullscreen), and asking once that the browser keep the child's progress ----
const firstTouch = { fullscreen: 'not asked', persist: 'not asked', persistAsked: 0 };
function onFirstTouch(e) {
  if (e.pointerType === 'touch' && firstTouch.fullscreen === 'not asked') {
    const root = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen ||
        matchMedia('(display-mode: fullscreen)').matches) {
      firstTouch.fullscreen = 'not needed';
    } else {
      firstTouch.fullscreen = 'asked';
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => { firstTouch.fullscreen = 'granted'; return screen.orientation?.lock?.('landscape'); })
        .catch(() => { if (firstTouch.fullscreen === 'asked') firstTouch.fullscreen = 'refused'; });
    }
  }
  if (firstTouch.persist === 'not asked') {
    firstTouch.persist = 'asked';
    if (!navigator.storage?.persist) { firstTouch.persist = 'not offered'; return; }
    navigator.storage.persisted()
      .then((kept) => (kept ? true : (++firstTouch.persistAsked, navigator.storage.persist())))
      .then((kept) => { firstTouch.persist = kept ? 'granted' : 'refused'; }, () => { firstTouch.persist = 'refused'; });
  }
}

// ---- waiting (held upright, or the tab hidden): no ticks, and no sound ----
const portrait = matchMedia('(orientation: portrait)');
const waiting = () => portrait.matches || document.hidden;
let suspendedForWait = false;
function followWait() {
  if (!audio) return;
  if (waiting()) {
    if (audio.state === 'running') { suspendedForWait = true; audio.suspend().catch(() => {}); }
  } else if (suspendedForWait) {
    suspendedForWait = false;
    audio.resume().catch(() => {});
  }
}
portrait.addEventListener('change', followWait);
document.addEventListener('visibilitychange', followWait);

// Offline play: the service worker keeps this build (registered once the game runs, so its
// download does not slow the first load).
function keepOffline() {
  if (!('serviceWorker' in navigator) || build.id === 'dev') return;
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable:', e.message));
}

// ---- start ----
// The labels' font, shipped beside the page; without it labels fall back to the page's sans-serif.
async function loadFont() {
  try {
    const face = new FontFace('Andika', 'url(Andika-Bold.ttf)', { weight: 'bold' });
    document.fonts.add(await face.load());
  } catch (e) {
    console.error(`Andika-Bold.ttf could not be loaded (${e}); labels use sans-serif`);
  }
}

async function main() {
  const started = performance.now();
  showProgress();
  const [moduleBytes, bundleBytes, saved] = await Promise.all([
    download('tinsel.wasm'),
    download('content.json'),
    loadSettings().catch((e) => { console.warn('settings: none loaded', e); return new Map(); }),
    loadFont(),
  ]);
  let bundle;
  try { bundle = JSON.parse(decoder.decode(bundleBytes)); } catch (e) { throw new Error(`content.json: ${e.message}`); }
  for (const [path, text] of Object.entries(bundle)) {
    const name = `content/${path}`;
    files.set(name, encoder.encode(text));
    for (let i = name.indexOf('/'); i >= 0; i = name.indexOf('/', i + 1)) dirs.add(name.slice(0, i));
  }

  const imports = {
    wasi_snapshot_preview1: wasi,
    tinsel: {
      ...sound,
      name(id, ptr, len, kind) { names.set(id, { kind, text: readString(ptr, len) }); },
      settings_set(ptr, len, value) { return storeSetting(readString(ptr, len), value) ? 1 : 0; },
      open_page(ptr, len) {
        const address = readString(ptr, len);
        if (/^https?:\/\//.test(address)) window.open(address, '_blank', 'noopener');
      },
    },
  };
  const { instance } = await WebAssembly.instantiate(moduleBytes, imports);
  const x = instance.exports;
  memory = x.memory;
  x._initialize();

  const cString = (ptr) => {
    const b = bytes();
    let end = ptr;
    while (b[end]) end++;
    return decoder.decode(b.subarray(ptr, end));
  };
  const putString = (text) => {
    const b = encoder.encode(text);
    const ptr = x.tinsel_scratch(b.length);
    bytes().set(b, ptr);
  };
  for (const [key, { value }] of saved) {
    putString(key);
    x.tinsel_restore(value);
  }
  // The game speaks the first of the browser's languages it has.
  for (const tag of navigator.languages || [navigator.language || '']) {
    putString(tag);
    x.tinsel_prefer_language();
  }
  const start = startScene();
  if (start) {
    putString(start);
    x.tinsel_start_at();
  }
  if (x.tinsel_start((Math.random() * 2 ** 32) >>> 0) !== 0) {
    fail(`There is no "${start}" to start at (${lastError}).`);
    return;
  }
  labelFamily((text) => {
    putString(text);
    const n = x.tinsel_say();
    return decoder.decode(new Uint8Array(memory.buffer, x.tinsel_said(), n));
  });

  // Pointers: the mouse is 0, each finger gets a small number of its own.
  const fingers = new Map();
  let nextFinger = 1;
  const scale = () => ({ x: canvas.width / canvas.clientWidth, y: canvas.height / canvas.clientHeight });
  const pointer = (kind) => (e) => {
    e.preventDefault();
    // Browsers let sound start from a touch's end (a mouse press counts at once): try both.
    if (kind !== 1) unlockAudio();
    if (kind === 0) onFirstTouch(e);
    if (kind === 0) {
      if (e.pointerType !== 'mouse' && !fingers.has(e.pointerId)) fingers.set(e.pointerId, nextFinger++);
      canvas.setPointerCapture?.(e.pointerId);
    }
    if (e.pointerType === 'mouse' && kind === 0 && e.button !== 0) return;
    const id = e.pointerType === 'mouse' ? 0 : fingers.get(e.pointerId);
    if (id === undefined) return;
    const s = scale();
    const r = canvas.getBoundingClientRect();
    x.tinsel_pointer(kind, (e.clientX - r.left) * s.x, (e.clientY - r.top) * s.y, id);
    if (kind === 2) fingers.delete(e.pointerId);
  };
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // Esc pauses a game screen, as in the desktop window (the browser itself leaves fullscreen).
  addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !e.repeat && x.tinsel_escape()) e.preventDefault();
  });

  const fit = () => {
    const dpr = Math.min(window.devicePixelRatio || 1, 2);
    const w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  };

  // What the tests read: scene, settings, errors, load and frame timings.
  const frameTimes = [];
  const tickTimes = []; // the module's part: tick, sounds and the draw list
  const hook = {
    scene: () => x.tinsel_scene_index(),
    sceneName: () => cString(x.tinsel_scene_name()),
    load: (name) => { putString(name); x.tinsel_load_name(); },
    // Every control of the scene with its box in CSS pixels of the page.
    controls: () => {
      const r = canvas.getBoundingClientRect(), sx = canvas.width / canvas.clientWidth, sy = canvas.height / canvas.clientHeight;
      return cString(x.tinsel_controls()).split('\n').filter(Boolean).map((line) => {
        const [name, active, x0, y0, x1, y1] = line.split('\t');
        return { name, active: active === '1', x: r.left + x0 / sx, y: r.top + y0 / sy, w: (x1 - x0) / sx, h: (y1 - y0) / sy };
      });
    },
    setting: (key) => { putString(key); return Number(x.tinsel_setting()); },
    setting64: (key) => { putString(key); return String(x.tinsel_setting()); },
    errors: () => x.tinsel_error_count(),
    // Where a tap on the named object lands, in CSS pixels of the page; null when not found.
    locate: (name) => {
      putString(name);
      const ptr = x.tinsel_locate();
      if (!ptr) return null;
      const v = new Float64Array(memory.buffer, ptr, 2);
      const r = canvas.getBoundingClientRect();
      return { x: r.left + v[0] / (canvas.width / canvas.clientWidth), y: r.top + v[1] / (canvas.height / canvas.clientHeight) };
    },
    worldToPage: (wx, wy) => {
      const ptr = x.tinsel_world_to_screen(wx, wy);
      const v = new Float64Array(memory.buffer, ptr, 2);
      const r = canvas.getBoundingClientRect();
      return { x: r.left + v[0] / (canvas.width / canvas.clientWidth), y: r.top + v[1] / (canvas.height / canvas.clientHeight) };
    },
    object: (name) => {
      putString(name);
      const bits = x.tinsel_object_state();
      return { found: !!(bits & 1), active: !!(bits & 2), enabled: !!(bits & 4), hitbox: !!(bits & 8) };
    },
    frameTimes,
    tickTimes,
    ticks: 0, // frames the game has ticked
    interactiveAt: 0,
    audioState: () => (audio ? audio.state : 'none'),
    voices: () => voices.size,
    rasterisations: () => rasterCount,
    build,
    firstTouch,
  };
  window.tinsel = hook;

  let last = performance.now();
  let stopped = false;
  const frame = (now) => {
    if (stopped) return;
    requestAnimationFrame(frame);
    // Turned sideways the game waits: no ticks, and the time away does not count.
    const dt = Math.min(Math.max((now - last) / 1000, 0), 1 / 20);
    last = now;
    if (waiting()) return;
    fit();
    const t0 = performance.now();
    let ptr;
    try {
      ptr = x.tinsel_frame(dt, canvas.width, canvas.height);
    } catch (e) {
      stopped = true;
      fail(`The game stopped (${lastError || e.message}). Reload the page to play again.`);
      return;
    }
    const list = new Float32Array(memory.buffer, ptr, x.tinsel_draw_length());
    const t1 = performance.now();
    play(list);
    const t2 = performance.now();
    ++hook.ticks;
    frameTimes.push(t2 - t0);
    tickTimes.push(t1 - t0);
    if (tickTimes.length > 600) tickTimes.shift();
    if (frameTimes.length > 600) frameTimes.shift();
    canvas.style.cursor = x.tinsel_cursor_visible() ? 'default' : 'none';
    if (family && !family.hidden && x.tinsel_left_first_scene()) family.hidden = true;
    if (!hook.interactiveAt) {
      hook.interactiveAt = performance.now();
      loading.hidden = true;
      keepOffline();
      console.log(`tinsel: interactive ${Math.round(hook.interactiveAt)} ms after navigation (${Math.round(hook.interactiveAt - started)} ms after the script)`);
    }
  };
  requestAnimationFrame(frame);
}

main().catch((e) => fail(`Tinsel could not start: ${e.message}`));
