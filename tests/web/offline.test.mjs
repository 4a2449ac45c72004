// The packaged service worker in Chromium, on two tiny bundles of its own
// (no game build needed): a visited page loads with the server stopped, and
// a newer bundle on the server replaces the cached one on the next visit,
// offline too once seen.

import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { packageScript, startServer, launchProfile, tempFolder } from './support.mjs';

const work = tempFolder('offline');
after(() => fs.rmSync(work, { recursive: true, force: true }));

// A page whose loader fetches a module and a data file, as the compiler's does.
function bundle(version) {
  const input = path.join(work, `in-${version}`);
  const output = path.join(work, `dist-${version}`);
  fs.mkdirSync(input, { recursive: true });
  fs.writeFileSync(path.join(input, 'index.html'),
    '<!doctype html><html><head><title>t</title></head><body><script src="straddle.js"></script></body></html>');
  fs.writeFileSync(path.join(input, 'straddle.js'),
    "Promise.all(['straddle.wasm', 'straddle.data'].map((name) => fetch(name).then((r) => r.text())))\n"
    + '  .then((parts) => { window.loaded = parts.join(" "); });\n');
  fs.writeFileSync(path.join(input, 'straddle.wasm'), `module ${version}`);
  fs.writeFileSync(path.join(input, 'straddle.data'), `data ${version}`);
  const result = spawnSync('python3', [packageScript, input, output], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return output;
}

function serveAs(site, from) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.cpSync(from, site, { recursive: true });
}

async function loaded(page) {
  await page.waitForFunction(() => window.loaded, null, { timeout: 10000 });
  return page.evaluate(() => window.loaded);
}

test('a visited page loads offline, and a new bundle replaces the cached one on the next visit', async () => {
  const site = path.join(work, 'site');
  serveAs(site, bundle('one'));
  const two = bundle('two');
  let server = await startServer(site);
  const port = new URL(server.url).port;
  const context = await launchProfile(path.join(work, 'profile'));
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(`${server.url}?level=3`);
    assert.equal(await loaded(page), 'module one data one');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [firstCache] = await page.evaluate(() => caches.keys());

    await server.stop();
    await page.reload();
    assert.equal(await loaded(page), 'module one data one', 'offline, from the cache');

    serveAs(site, two);
    server = await startServer(site, ['--port', port]);
    await page.reload();
    assert.equal(await loaded(page), 'module two data two', 'the new bundle at once');
    // The new worker takes over once it has cached the new bundle whole, and
    // drops the old cache as it does.
    await page.waitForFunction(async (old) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] !== old;
    }, firstCache, { timeout: 10000 });

    await server.stop();
    await page.reload();
    assert.equal(await loaded(page), 'module two data two', 'offline, the new bundle from the cache');
  } finally {
    await context.close();
    await server.stop();
  }
});
