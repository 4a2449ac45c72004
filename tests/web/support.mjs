// What the web tests and the benchmark share: the repository's paths, the
// bundle server as a child process, Debian's Chromium through Playwright with
// a phone's screen and touch, and small readers of the page and its pixels.

import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const dist = process.env.STRADDLE_WEB_DIST || path.join(repo, 'build-web', 'dist');
export const serverScript = path.join(repo, 'scripts', 'web-server');
export const packageScript = path.join(repo, 'scripts', 'web-package');

// A phone held upright: iPhone 12-14 class screen, touch only.
export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// The machine has no network: nothing of Chromium's own may try to reach one.
export const chromiumArgs = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-default-apps',
  '--disable-domain-reliability',
  '--metrics-recording-only',
];

export function tempFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `straddle-${name}-`));
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // next name
    }
  }
  throw new Error('chromium is not on PATH (scripts/setup installs it)');
}

async function playwright() {
  return (await import('playwright-core')).chromium;
}

const launchOptions = () => ({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });

export async function launchBrowser() {
  return (await playwright()).launch(launchOptions());
}

// A browser whose profile (IndexedDB, service workers, caches) lives in
// folder: closing it and opening the same folder again is the same phone
// after the browser was killed.
export async function launchProfile(folder, extraArgs = []) {
  const options = launchOptions();
  options.args = [...options.args, ...extraArgs];
  return (await playwright()).launchPersistentContext(folder, { ...options, ...phone });
}

// The bundle server on a free port; resolves once it listens.
export async function startServer(folder = dist, extra = []) {
  const child = spawn('python3', [serverScript, '--dir', folder, '--port', '0', '--quiet', ...extra],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /on (http:\/\/\S+)/.exec(output);
      if (match) resolve(match[1]);
    });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', (code) => reject(new Error(`web-server exited ${code}: ${output}`)));
  });
  return {
    url,
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      child.kill('SIGTERM');
      await once(child, 'exit');
    },
  };
}

// --- The page ---------------------------------------------------------------

// Collects console errors, uncaught exceptions and the per-level lines the
// page prints, from the moment it is attached.
export function watchConsole(page) {
  const seen = { errors: [], levels: [], lines: [] };
  page.on('console', (message) => {
    const text = message.text();
    seen.lines.push(text);
    if (message.type() === 'error') seen.errors.push(text);
    const level = /^level (\d+): (\w+) currency (\d+) multiplier x(\d+) frames (\d+)/.exec(text);
    if (level) {
      seen.levels.push({ level: +level[1], outcome: level[2], currency: +level[3],
        multiplier: +level[4], frames: +level[5], line: text });
    }
  });
  page.on('pageerror', (error) => seen.errors.push(`uncaught: ${error.message}`));
  return seen;
}

export async function state(page) {
  return page.evaluate(() => (window.straddle && window.straddle.state ? window.straddle.state() : null));
}

// Polls the page's state until ready(state) holds.
export async function waitForState(page, ready, { timeout = 60000, what = 'state' } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await state(page).catch(() => null);
    if (last && ready(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// --- Pixels -----------------------------------------------------------------

// A PNG screenshot as RGBA rows (8-bit RGB or RGBA, as Chromium writes them).
export function decodePng(buffer) {
  let pos = 8;
  let width = 0; let height = 0; let channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a); const pb = Math.abs(p - b); const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
      out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, at: (x, y) => [out[(y * width + x) * 4], out[(y * width + x) * 4 + 1], out[(y * width + x) * 4 + 2]] };
}

// Share of pixels in a box (fractions of the picture, top-left origin) that
// pass test(rgb).
export function share(picture, box, test) {
  const x0 = Math.floor(box.left * picture.width); const x1 = Math.ceil(box.right * picture.width);
  const y0 = Math.floor(box.top * picture.height); const y1 = Math.ceil(box.bottom * picture.height);
  let hits = 0; let total = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      total++;
      if (test(picture.at(x, y))) hits++;
    }
  }
  return total ? hits / total : 0;
}

export const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 45;
export const nearWhite = (rgb) => rgb[0] > 225 && rgb[1] > 225 && rgb[2] > 225;

// Share of pixels in a box that differ between two pictures of one size.
export function changed(a, b, box) {
  const x0 = Math.floor(box.left * a.width); const x1 = Math.ceil(box.right * a.width);
  const y0 = Math.floor(box.top * a.height); const y1 = Math.ceil(box.bottom * a.height);
  let hits = 0; let total = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      total++;
      if (differs(a.at(x, y), b.at(x, y))) hits++;
    }
  }
  return total ? hits / total : 0;
}
