// The web bundle (scripts/web build) in Debian's Chromium, headless, as a
// phone held upright: 390x844 CSS pixels at 3 device pixels each, touch
// only. Real taps and swipes go in through the browser's touch input, the
// bot plays through the page's ?autoplay option, and the page's printed state
// (window.straddle.state()) and its screenshots are read back.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {
  dist, phone, startServer, launchProfile, tempFolder, watchConsole, state, waitForState,
  decodePng, share, changed, nearWhite, differs,
} from './support.mjs';

const screenshotDir = process.env.STRADDLE_SCREENSHOT_DIR;

// Frames run at the display's pace here, on a software GPU (a few frames a
// second at the phone's full resolution): generous limits.
const c_Load = 60000;
const c_Level = 240000;
// Levels the bot plays in a row, the tutorial first. Each takes a minute or
// two here, so the suite plays two; `scripts/web test --levels 5` plays the
// tutorial and levels 2 to 5.
const c_BotLevels = Math.max(2, Number(process.env.STRADDLE_WEB_BOT_LEVELS) || 2);
// Where "TAP TO PLAY" sits, as a share of the height from the top.
const c_TapLabel = 1 - (760 / 1080) * (phone.viewport.width / phone.viewport.height);

let server;
const folders = [];

function profile(name) {
  const folder = tempFolder(`web-${name}`);
  folders.push(folder);
  return folder;
}

// A fresh phone (browser profile) on a page of the bundle.
async function openPhone(name, query = '') {
  const folder = profile(name);
  const context = await launchProfile(folder);
  const page = context.pages()[0] || await context.newPage();
  const seen = watchConsole(page);
  await page.goto(new URL(`?store=${name}${query}`, server.url).href);
  return { folder, context, page, seen };
}

async function shot(page, name) {
  const buffer = await page.screenshot({ type: 'png' });
  if (screenshotDir) {
    fs.mkdirSync(screenshotDir, { recursive: true });
    fs.writeFileSync(path.join(screenshotDir, `web-${name}.png`), buffer);
  }
  return decodePng(buffer);
}

// Touch points go in as the browser's own touch events (CSS pixels).
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y]) => ({ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

async function swipe(page, cdp, from, to, steps = 12) {
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touch(cdp, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await page.waitForTimeout(16);
  }
}

const inMenu = (s) => s.phase === 'MAIN_MENU';
const playing = (s) => s.phase === 'GAME';

// The track: below the horizon, the middle fifth of the screen shows a
// different surface from the ground at the sides, row after row (the tiles
// have gaps and sit left or right of the centre, so the whole band counts).
function trackRows(picture, from, to) {
  let rows = 0; let total = 0;
  for (let y = from; y < to; y += 0.02) {
    total++;
    const row = Math.floor(y * picture.height);
    const side = picture.at(Math.floor(picture.width * 0.03), row);
    for (let x = 0.4; x <= 0.6; x += 0.01) {
      if (differs(picture.at(Math.floor(x * picture.width), row), side)) {
        rows++;
        break;
      }
    }
  }
  return rows / total;
}

// A finger stays down for a few of the page's frames, as on a phone: a
// press and release inside one frame is not a tap a button sees.
async function tap(page, cdp, x, y) {
  const from = (await state(page)).frames;
  await touch(cdp, 'touchStart', [[x, y]]);
  await waitForState(page, (s) => s.frames >= from + 3, { timeout: 10000, what: 'frames under the finger' });
  await touch(cdp, 'touchEnd', []);
}

// The play screen takes no tap while it fades in (a second or two of frames
// on a software GPU): a player taps again, and so does this.
async function tapToPlay(page, cdp) {
  for (let attempt = 1; ; attempt++) {
    await tap(page, cdp, phone.viewport.width / 2, phone.viewport.height * c_TapLabel);
    try {
      return await waitForState(page, playing, { timeout: 3000, what: 'the tap to start the level' });
    } catch (error) {
      if (attempt === 4) throw error;
    }
  }
}

before(async () => {
  assert.ok(fs.existsSync(path.join(dist, 'index.html')), `${dist} has no bundle: run scripts/web build first`);
  server = await startServer(dist);
});

after(async () => {
  if (server) await server.stop();
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
});

describe('the game in a phone browser', () => {
  test('the menu loads in portrait without console errors, showing the track and legible text', async () => {
    const { context, page, seen } = await openPhone('menu');
    try {
      await waitForState(page, inMenu, { timeout: c_Load, what: 'the menu' });
      await page.waitForTimeout(1000);
      const picture = await shot(page, 'menu');
      assert.equal(`${picture.width}x${picture.height}`, `${phone.viewport.width * 3}x${phone.viewport.height * 3}`);
      // White letters: "LEVEL 1" near the top, "TAP TO PLAY" a third of the
      // screen's width above the bottom (the layout scales with the width).
      assert.ok(share(picture, { left: 0.3, right: 0.7, top: 0.08, bottom: 0.13 }, nearWhite) > 0.08, 'the level title');
      assert.ok(share(picture, { left: 0.25, right: 0.75, top: c_TapLabel - 0.03, bottom: c_TapLabel + 0.03 }, nearWhite) > 0.08, 'TAP TO PLAY');
      assert.ok(trackRows(picture, 0.45, 0.6) > 0.5, 'the start platform under the character');
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
    }
  });

  test('a tap on TAP TO PLAY starts the tutorial, and touch swipes move the right foot', async () => {
    const { context, page, seen } = await openPhone('touch');
    try {
      await waitForState(page, inMenu, { timeout: c_Load, what: 'the menu' });
      await page.waitForTimeout(500);
      const cdp = await context.newCDPSession(page);
      await tapToPlay(page, cdp);

      const y = phone.viewport.height * 0.7;
      const centre = phone.viewport.width / 2;
      await touch(cdp, 'touchStart', [[centre, y]]);
      const first = await state(page);
      assert.equal(typeof first.rightFoot, 'number', `the page's state names the right foot: ${JSON.stringify(first)}`);
      // The stance follows the finger while the character may steer: hold
      // each side until the foot has moved that way.
      await swipe(page, cdp, [centre, y], [centre + 120, y]);
      const wide = await waitForState(page, (s) => s.rightFoot > first.rightFoot + 0.1, { timeout: 10000, what: 'the right foot outwards' });
      await swipe(page, cdp, [centre + 120, y], [centre - 120, y], 24);
      await waitForState(page, (s) => s.rightFoot < wide.rightFoot - 0.1, { timeout: 10000, what: 'the right foot inwards' });
      await touch(cdp, 'touchEnd', []);
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
    }
  });

  test(`the bot wins the tutorial and levels 2 to ${c_BotLevels}, one console line each; a level shows the track and the counter`, async () => {
    const { context, page, seen } = await openPhone('bot', `&autoplay=1&levels=${c_BotLevels}`);
    try {
      await waitForState(page, (s) => s.level === 2 && playing(s), { timeout: c_Level, what: 'level 2 under way' });
      await page.waitForTimeout(3000);
      const picture = await shot(page, 'level');
      assert.ok(trackRows(picture, 0.5, 0.8) > 0.5, 'the track in front of the character');
      assert.ok(share(picture, { left: 0.75, right: 0.97, top: 0.02, bottom: 0.075 }, nearWhite) > 0.01, 'the coin counter');

      // The level is saved as won a few frames before the bot prints its line.
      await waitForState(page, () => seen.levels.length >= c_BotLevels,
        { timeout: (c_BotLevels - 1) * c_Level, what: `${c_BotLevels} levels' lines` });
      assert.deepEqual(seen.levels.map((l) => [l.level, l.outcome]),
        Array.from({ length: c_BotLevels }, (_, i) => [i + 1, 'SUCCESS']), seen.levels.map((l) => l.line).join('\n'));
      assert.ok(seen.levels.at(-1).currency > 0, 'coins were collected');
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
    }
  });

  test('the saved level survives a reload and a new browser on the same profile', async () => {
    const { folder, context, page } = await openPhone('save', '&autoplay=1&levels=1');
    let reopened;
    try {
      const won = await waitForState(page, (s) => s.level === 2, { timeout: c_Level, what: 'the tutorial won' });
      // Give the store's flush to persistent storage the frame it needs.
      await page.waitForTimeout(500);
      await page.goto(new URL('?store=save', server.url).href);
      const reloaded = await waitForState(page, inMenu, { timeout: c_Load, what: 'the menu after a reload' });
      assert.equal(reloaded.level, 2);
      assert.equal(reloaded.currency, won.currency);
      await context.close();

      reopened = await launchProfile(folder);
      const again = reopened.pages()[0] || await reopened.newPage();
      await again.goto(new URL('?store=save', server.url).href);
      const restarted = await waitForState(again, inMenu, { timeout: c_Load, what: 'the menu in a new browser' });
      assert.equal(restarted.level, 2);
      assert.equal(restarted.currency, won.currency);

      await again.goto(new URL('?store=other', server.url).href);
      assert.equal((await waitForState(again, inMenu, { timeout: c_Load, what: 'another saved game' })).level, 1);
    } finally {
      await context.close().catch(() => {});
      if (reopened) await reopened.close();
    }
  });

  test('a hidden page pauses the game and a shown one resumes it', async () => {
    const { context, page, seen } = await openPhone('pause', '&level=2&autoplay=1');
    try {
      await waitForState(page, playing, { timeout: c_Load, what: 'the level' });
      await page.waitForTimeout(1000);
      // Headless Chromium never hides a page by itself: the browser's own
      // visibility event, with the document reporting hidden.
      const setHidden = (hidden) => page.evaluate((value) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await page.waitForTimeout(300);
      const hiddenAt = await state(page);
      const first = await shot(page, 'paused');
      await page.waitForTimeout(1500);
      const second = await shot(page, 'paused-later');
      assert.deepEqual(await state(page), hiddenAt, 'nothing moves while hidden');
      assert.ok(changed(first, second, { left: 0, right: 1, top: 0, bottom: 1 }) < 0.01, 'the picture stands still');
      await setHidden(false);
      await page.waitForTimeout(1000);
      const resumed = await shot(page, 'resumed');
      assert.ok(changed(second, resumed, { left: 0, right: 1, top: 0, bottom: 1 }) > 0.02, 'the level runs on once shown');
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
    }
  });

  test('after one visit the page plays with the server stopped', async () => {
    const { context, page } = await openPhone('offline', '&autoplay=1&levels=1');
    const port = new URL(server.url).port;
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await waitForState(page, (s) => s.level === 2, { timeout: c_Level, what: 'the tutorial won' });
      await server.stop();
      await page.goto(`http://127.0.0.1:${port}/?store=offline&autoplay=1&levels=1`);
      await waitForState(page, (s) => s.level === 3, { timeout: c_Level, what: 'level 2 won offline' });
    } finally {
      await context.close();
      server = await startServer(dist);
    }
  });
});
