// The packaging step and the bundle server on small folders of their own:
// hashed names and the references to them, the offline cache's file list,
// the manifest and its icons, compressed siblings, and what the server sends
// for each kind of request. No browser and no game build needed.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';

import { packageScript, serverScript, startServer, tempFolder, decodePng } from './support.mjs';

// What the compiler writes: a page, its loader, the module and the preloaded
// files. The loader names a source map that is not part of the bundle.
function compilerOutput(folder, { wasm = 'wasm bytes '.repeat(400) } = {}) {
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, 'index.html'),
    '<!doctype html><html><head><title>Straddle</title></head>\n'
    + '<body><canvas id="canvas"></canvas><script src="straddle.js"></script></body></html>\n');
  fs.writeFileSync(path.join(folder, 'straddle.js'),
    "var wasmBinaryFile = 'straddle.wasm';\nvar REMOTE_PACKAGE_BASE = \"straddle.data\";\n"
    + '//# sourceMappingURL=straddle.wasm.map\n' + '/* loader */\n'.repeat(200));
  fs.writeFileSync(path.join(folder, 'straddle.wasm'), wasm);
  fs.writeFileSync(path.join(folder, 'straddle.data'), crypto.randomBytes(4096));
  return folder;
}

function pack(input, output) {
  return spawnSync('python3', [packageScript, input, output], { encoding: 'utf8' });
}

function listing(folder) {
  return fs.readdirSync(folder).sort();
}

const named = (files, pattern) => files.find((name) => pattern.test(name));

describe('packaging', () => {
  const work = tempFolder('package');
  const out = path.join(work, 'dist');
  let files;

  before(() => {
    const result = pack(compilerOutput(path.join(work, 'in')), out);
    assert.equal(result.status, 0, result.stderr);
    files = listing(out);
  });
  after(() => fs.rmSync(work, { recursive: true, force: true }));

  test('every file but the page and the worker gets a content-hashed name, and the references follow', () => {
    const plain = files.filter((name) => !/\.(br|gz)$/.test(name));
    for (const name of plain) {
      if (name === 'index.html' || name === 'sw.js') continue;
      assert.match(name, /^[\w-]+\.[0-9a-f]{10}\.\w+$/, name);
    }
    const js = named(plain, /^straddle\.[0-9a-f]{10}\.js$/);
    const wasm = named(plain, /^straddle\.[0-9a-f]{10}\.wasm$/);
    const data = named(plain, /^straddle\.[0-9a-f]{10}\.data$/);
    assert.ok(js && wasm && data, plain.join(' '));

    const page = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
    assert.ok(page.includes(`src="${js}"`), page);
    const loader = fs.readFileSync(path.join(out, js), 'utf8');
    assert.ok(loader.includes(`'${wasm}'`) && loader.includes(`"${data}"`), loader.slice(0, 200));
    assert.ok(loader.includes('sourceMappingURL=straddle.wasm.map'), 'a longer name that only starts alike stays');
    const hash = crypto.createHash('sha256').update(fs.readFileSync(path.join(out, wasm))).digest('hex');
    assert.equal(wasm, `straddle.${hash.slice(0, 10)}.wasm`);
  });

  test('the page links the manifest and registers the worker, whose cache lists the whole bundle', () => {
    const page = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
    const manifestName = /rel="manifest" href="([^"]+)"/.exec(page)?.[1];
    assert.ok(manifestName && files.includes(manifestName), page);
    assert.match(page, /serviceWorker\.register\('sw\.js'\)/);

    const worker = fs.readFileSync(path.join(out, 'sw.js'), 'utf8');
    const cached = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);
    const expected = files.filter((name) => !/\.(br|gz)$/.test(name) && name !== 'sw.js');
    assert.deepEqual(cached.sort(), expected);
  });

  test('the manifest makes a full-screen portrait app with square icons of the sizes it claims', () => {
    const page = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
    const manifest = JSON.parse(fs.readFileSync(path.join(out, /rel="manifest" href="([^"]+)"/.exec(page)[1]), 'utf8'));
    assert.equal(manifest.name, 'Straddle');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
    for (const icon of manifest.icons) {
      const picture = decodePng(fs.readFileSync(path.join(out, icon.src)));
      assert.equal(`${picture.width}x${picture.height}`, icon.sizes);
      // Opaque background at the corner, the figure's colours at the centre.
      const corner = picture.at(1, 1);
      const centre = picture.at(picture.width >> 1, picture.height >> 1);
      assert.notDeepEqual(corner, centre, icon.src);
    }
  });

  test('compressed siblings decode to their file, and are left out where they would not be smaller', () => {
    const data = named(files, /\.data$/);
    assert.ok(!files.includes(`${data}.br`) && !files.includes(`${data}.gz`), 'random bytes do not compress');
    for (const name of files.filter((file) => /\.(js|wasm|html|webmanifest)$/.test(file))) {
      const original = fs.readFileSync(path.join(out, name));
      assert.ok(files.includes(`${name}.br`) && files.includes(`${name}.gz`), name);
      assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(out, `${name}.br`))), original, name);
      assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(out, `${name}.gz`))), original, name);
    }
  });

  test('a changed module renames it, the loader and the worker cache, and nothing unrelated', () => {
    const other = path.join(work, 'dist2');
    const result = pack(compilerOutput(path.join(work, 'in2'), { wasm: 'other bytes '.repeat(400) }), other);
    assert.equal(result.status, 0, result.stderr);
    const again = listing(other);
    const pick = (list, pattern) => named(list, pattern);
    assert.notEqual(pick(again, /\.wasm$/), pick(files, /\.wasm$/));
    assert.notEqual(pick(again, /\.js$/), pick(files, /\.js$/), 'the loader names the module');
    assert.equal(pick(again, /^icon-192/), pick(files, /^icon-192/));
    const version = (folder) => /const CACHE = "([^"]+)"/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
    assert.notEqual(version(other), version(out));
  });

  test('output that cannot be packaged is refused with the reason, leaving no half bundle', () => {
    const cases = [
      { name: 'no page', make: (folder) => fs.rmSync(path.join(folder, 'index.html')), reason: /no index\.html/ },
      {
        name: 'files that name each other',
        make: (folder) => {
          fs.writeFileSync(path.join(folder, 'a.js'), 'load("b.js")');
          fs.writeFileSync(path.join(folder, 'b.js'), 'load("a.js")');
        },
        reason: /circle: a\.js, b\.js/,
      },
      { name: 'a page without a head', make: (folder) => fs.writeFileSync(path.join(folder, 'index.html'), '<p>hi</p>'), reason: /no <\/head>/ },
      { name: 'a missing folder', make: (folder) => fs.rmSync(folder, { recursive: true }), reason: /No such file/ },
    ];
    for (const [i, item] of cases.entries()) {
      const input = compilerOutput(path.join(work, `bad${i}`));
      item.make(input);
      const target = path.join(work, `bad${i}-dist`);
      const result = pack(input, target);
      assert.equal(result.status, 1, item.name);
      assert.match(result.stderr, item.reason, item.name);
      assert.ok(!fs.existsSync(target), `${item.name}: nothing written`);
    }
  });
});

// --- The server -------------------------------------------------------------

function request(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('serving', () => {
  const work = tempFolder('serve');
  const site = path.join(work, 'dist');
  let server;
  const page = Buffer.from('<!doctype html><title>page</title>');

  before(async () => {
    fs.mkdirSync(path.join(site, 'nested'), { recursive: true });
    fs.writeFileSync(path.join(site, 'index.html'), page);
    fs.writeFileSync(path.join(site, 'index.html.br'), zlib.brotliCompressSync(page));
    fs.writeFileSync(path.join(site, 'index.html.gz'), zlib.gzipSync(page));
    fs.writeFileSync(path.join(site, 'straddle.0123456789.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
    fs.writeFileSync(path.join(site, 'straddle.0123456789.js'), 'run()');
    fs.writeFileSync(path.join(site, 'straddle.0123456789.data'), 'data');
    fs.writeFileSync(path.join(site, 'manifest.0123456789.webmanifest'), '{}');
    fs.writeFileSync(path.join(site, 'sw.js'), 'self');
    fs.writeFileSync(path.join(site, 'nested', 'index.html'), 'nested');
    fs.writeFileSync(path.join(work, 'secret.txt'), 'outside the bundle');
    server = await startServer(site);
  });
  after(async () => {
    await server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  });

  test('the server answers on the loopback address by default', () => {
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  test('each request gets the file, type, coding and caching it should', async () => {
    const cases = [
      { path: '/', accept: 'gzip, deflate, br', type: 'text/html; charset=utf-8', coding: 'br', body: fs.readFileSync(path.join(site, 'index.html.br')), cache: 'no-cache' },
      { path: '/index.html?level=3&autoplay=1', accept: 'gzip', coding: 'gzip', body: fs.readFileSync(path.join(site, 'index.html.gz')) },
      { path: '/', accept: 'br;q=0, gzip;q=0.5', coding: 'gzip' },
      { path: '/', accept: '*', coding: 'br' },
      { path: '/', accept: '*, br;q=0', coding: 'gzip' },
      { path: '/', accept: 'identity', coding: undefined, body: page },
      { path: '/', accept: undefined, coding: undefined, body: page },
      { path: '/nested/', accept: 'br', coding: undefined, body: Buffer.from('nested') },
      { path: '/straddle.0123456789.wasm', accept: 'br', type: 'application/wasm', coding: undefined, cache: 'public, max-age=31536000, immutable', vary: undefined },
      { path: '/straddle.0123456789.js', type: 'text/javascript; charset=utf-8' },
      { path: '/straddle.0123456789.data', type: 'application/octet-stream' },
      { path: '/manifest.0123456789.webmanifest', type: 'application/manifest+json' },
      { path: '/sw.js', type: 'text/javascript; charset=utf-8', cache: 'no-cache' },
    ];
    for (const item of cases) {
      const headers = item.accept === undefined ? {} : { 'Accept-Encoding': item.accept };
      const response = await request(new URL(item.path, server.url), { headers });
      const label = `${item.path} [${item.accept}]`;
      assert.equal(response.status, 200, label);
      if (item.type) assert.equal(response.headers['content-type'], item.type, label);
      if ('coding' in item) assert.equal(response.headers['content-encoding'], item.coding, label);
      if (item.body) assert.deepEqual(response.body, item.body, label);
      if (item.cache) assert.equal(response.headers['cache-control'], item.cache, label);
      if ('vary' in item) assert.equal(response.headers.vary, item.vary, label);
      if (item.path === '/' || item.path.startsWith('/index.html')) assert.equal(response.headers.vary, 'Accept-Encoding', label);
      assert.equal(Number(response.headers['content-length']), response.body.length, label);
    }
  });

  test('a HEAD request has the headers of its GET and no body', async () => {
    const get = await request(server.url, { headers: { 'Accept-Encoding': 'br' } });
    const head = await request(server.url, { method: 'HEAD', headers: { 'Accept-Encoding': 'br' } });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(head.headers['content-length'], get.headers['content-length']);
    assert.equal(head.headers['content-encoding'], 'br');
  });

  test('nothing outside the bundle, nothing missing and nothing but reads', async () => {
    const cases = [
      { path: '/../secret.txt', status: 404 },
      { path: '/%2e%2e/secret.txt', status: 404 },
      { path: '/nested/%2e%2e/%2e%2e/secret.txt', status: 404 },
      { path: '/missing.js', status: 404 },
      { path: '/nested', status: 404 },
      { path: '/index.html%00.js', status: 404 },
      { path: '/', method: 'POST', status: 405 },
      { path: '/sw.js', method: 'DELETE', status: 405 },
    ];
    for (const item of cases) {
      // Raw request line: URL parsing would resolve the dots away.
      const response = await new Promise((resolve, reject) => {
        const socket = net.connect(new URL(server.url).port, '127.0.0.1', () => {
          socket.write(`${item.method || 'GET'} ${item.path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
        });
        let text = '';
        socket.on('data', (chunk) => { text += chunk; });
        socket.on('end', () => resolve(text));
        socket.on('error', reject);
      });
      assert.match(response, new RegExp(`^HTTP/1\\.1 ${item.status} `), `${item.method || 'GET'} ${item.path}`);
      assert.ok(!response.includes('outside the bundle'), item.path);
    }
  });

  test('a server that cannot start says why and exits non-zero', () => {
    const port = new URL(server.url).port;
    const cases = [
      { args: ['--dir', path.join(work, 'nowhere')], reason: /has no index\.html; run scripts\/web build/ },
      { args: ['--dir', site, '--port', port], reason: /cannot listen on 127\.0\.0\.1/ },
      { args: ['--dir', site, '--port', '70000'], reason: /--port must be between/, status: 2 },
      { args: ['--dir', site, '--port', 'eight'], reason: /invalid int value/, status: 2 },
    ];
    for (const item of cases) {
      const result = spawnSync('python3', [serverScript, ...item.args], { encoding: 'utf8', timeout: 10000 });
      assert.equal(result.status, item.status ?? 1, item.args.join(' '));
      assert.match(result.stderr, item.reason, item.args.join(' '));
    }
  });
});
