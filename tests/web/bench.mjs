// Web benchmark: what a phone downloads first, how long from navigation to
// the first menu frame in headless Chromium, a played level's frame CPU time
// and the heap over a run of levels played by the bot.
//
//   scripts/web bench [--levels N] [--loads N]
//
// Frame CPU time is the time the page spends in the game's frame callback
// (update, and the GL commands it issues), timed around Emscripten's main
// loop iteration through the Module's pre/post main loop hooks.

import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { dist, launchProfile, startServer, tempFolder, watchConsole, waitForState } from './support.mjs';

const { values: options } = parseArgs({
  options: { levels: { type: 'string', default: '10' }, loads: { type: 'string', default: '3' } },
});
const levelCount = Number(options.levels);
const loadCount = Number(options.loads);

const kB = (bytes) => `${(bytes / 1024).toFixed(1)} kB`;
const MB = (bytes) => `${(bytes / 1024 / 1024).toFixed(2)} MB`;
const median = (values) => percentile(values, 0.5);

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const rank = (sorted.length - 1) * p;
  const low = Math.floor(rank);
  return sorted[low] + (sorted[Math.min(low + 1, sorted.length - 1)] - sorted[low]) * (rank - low);
}

// --- What the first visit downloads ----------------------------------------

function downloadSize() {
  const page = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
  // The page, what it loads and what its loader fetches: every .js, .wasm and .data.
  const names = ['index.html', ...fs.readdirSync(dist).filter((name) => /\.(js|wasm|data)$/.test(name) && name !== 'sw.js')];
  const rows = names.map((name) => {
    const file = path.join(dist, name);
    const size = (suffix) => (fs.existsSync(file + suffix) ? fs.statSync(file + suffix).size : fs.statSync(file).size);
    return { name, raw: size(''), gzip: size('.gz'), brotli: size('.br') };
  });
  const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
  console.log(`first download, as served with Brotli: ${MB(total('brotli'))} (gzip ${MB(total('gzip'))}, uncompressed ${MB(total('raw'))}; target at most 1.50 MB)`);
  for (const row of rows) console.log(`  ${row.name.padEnd(32)} ${kB(row.brotli).padStart(10)}  (raw ${kB(row.raw)})`);
  if (!page.includes('sw.js')) console.log('  (the page registers no service worker)');
}

// --- Navigation to the first menu frame -------------------------------------

// Milliseconds from navigation start to the first animation frame in which
// the page reports the menu.
async function firstMenuFrame(page, url) {
  await page.goto(url, { waitUntil: 'commit' });
  const handle = await page.waitForFunction(() => {
    const s = window.straddle && window.straddle.state && window.straddle.state();
    return s && s.phase === 'MAIN_MENU' ? performance.now() : false;
  }, null, { polling: 'raf', timeout: 120000 });
  return handle.jsonValue();
}

async function loadTimes(server) {
  const cold = []; const warm = []; const folders = [];
  for (let i = 0; i < loadCount; i++) {
    const folder = tempFolder('bench-load');
    folders.push(folder);
    const context = await launchProfile(folder);
    const page = context.pages()[0] || await context.newPage();
    cold.push(await firstMenuFrame(page, `${server.url}?store=load${i}`));
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    warm.push(await firstMenuFrame(page, `${server.url}?store=load${i}`));
    await context.close();
  }
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
  const list = (values) => values.map((v) => v.toFixed(0)).join(', ');
  console.log(`navigation to first menu frame: first visit median ${median(cold).toFixed(0)} ms (${list(cold)}), `
    + `next visit (cached) median ${median(warm).toFixed(0)} ms (${list(warm)})`);
}

// --- Frames and heap over a bot run -----------------------------------------

async function playedLevels(server) {
  const folder = tempFolder('bench-play');
  const context = await launchProfile(folder, ['--enable-precise-memory-info']);
  const page = context.pages()[0] || await context.newPage();
  const seen = watchConsole(page);
  await page.addInitScript(() => {
    // Frame times, and the heap when each level's line is printed; in place
    // before the page's scripts so their console output passes through here.
    window.benchFrames = [];
    window.benchHeap = [];
    const log = console.log.bind(console);
    console.log = (...args) => {
      if (/^level \d+: /.test(String(args[0]))) {
        const module = window.Module;
        window.benchHeap.push({
          frame: window.benchFrames.length,
          wasm: module && module.HEAPU8 ? module.HEAPU8.length : 0,
          js: performance.memory ? performance.memory.usedJSHeapSize : 0,
        });
      }
      log(...args);
    };
    const hook = () => {
      const module = window.Module;
      if (!module) return setTimeout(hook, 0);
      let start = 0;
      module.preMainLoop = () => { start = performance.now(); };
      module.postMainLoop = () => { window.benchFrames.push(performance.now() - start); };
    };
    hook();
  });
  await page.goto(`${server.url}?store=bench&level=2&autoplay=1&levels=${levelCount}`);
  await waitForState(page, (s) => s.level === 2 + levelCount, { timeout: levelCount * 180000, what: `${levelCount} levels` });
  const { frames, heap } = await page.evaluate(() => ({ frames: window.benchFrames, heap: window.benchHeap }));
  await context.close();
  fs.rmSync(folder, { recursive: true, force: true });

  const outcomes = seen.levels.map((l) => `${l.level}:${l.outcome}`).join(' ');
  if (!frames.length) {
    console.log(`frame CPU time: no frames timed (the page has no Emscripten main loop on window.Module); levels ${outcomes}`);
    return;
  }
  // Frames after the first level: loading and first-use costs stay out.
  const played = heap.length ? frames.slice(heap[0].frame) : frames;
  console.log(`frame CPU time over ${played.length} frames of levels 3-${1 + levelCount}: median ${median(played).toFixed(2)} ms, `
    + `p95 ${percentile(played, 0.95).toFixed(2)} ms, max ${Math.max(...played).toFixed(1)} ms (target median under 4 ms)`);
  console.log(`  all ${frames.length} frames from the page's start: median ${median(frames).toFixed(2)} ms, p95 ${percentile(frames, 0.95).toFixed(2)} ms`);
  console.log(`  levels: ${outcomes}`);
  console.log(`heap after each level: wasm memory ${heap.map((h) => MB(h.wasm)).join(' ')}`);
  console.log(`  JS heap used ${heap.map((h) => MB(h.js)).join(' ')}`);
  if (heap.length > 1) {
    const growth = heap.at(-1).wasm - heap[0].wasm;
    console.log(`  wasm memory growth after the first level: ${growth ? MB(growth) : 'none'}`);
  }
}

if (!fs.existsSync(path.join(dist, 'index.html'))) {
  console.error(`web bench: ${dist} has no bundle; run scripts/web build first`);
  process.exit(1);
}
downloadSize();
const server = await startServer(dist);
try {
  await loadTimes(server);
  await playedLevels(server);
} finally {
  await server.stop();
}
