// The page's two downloads: the title menu comes with the program, the rest (the game's pictures
// and sounds) in a second package fetched once the title menu shows; each music track is fetched
// when it is to play (tests/web/music_tracks.mjs). Checks that the title menu, its settings and
// its credits work while the second package is held back by the server, that "new game" waits on
// the loading screen, with its bar, until the package arrives and then plays, with its music, that
// the title music starts once it has arrived, and that no desktop icon or track is in the
// package. With budgets asked for, also measures the start on a throttled network and CPU, a second
// start offline from the browser's HTTP cache, and the galaxy map's first pinch with the CPU slowed
// down.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { openPage, shown, shows, tap, tapAt, waitForScreen } from './harness.mjs';

const kRestPackage = 'quorvane-rest.data';
const kLandscape = { width: 844, height: 390, deviceScaleFactor: 3 };
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
// A mid-range phone: four times slower than this machine, on a fair mobile connection and a poor one.
const kPhoneCpu = 4;
const kNetworks = {
  fair: { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 4e6 / 8 },
  poor: { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
};

// build-web/ served as a static web server serves it: compressed with gzip when the browser
// accepts it, cacheable for an hour; the second package's answer waits while it is held.
async function serveAsDeployed(root) {
  const compressed = new Map();
  const gate = { held: false, waiting: [], requested: [] };
  const answer = (file, request, response) => {
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'max-age=3600' };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      if (!compressed.has(file)) compressed.set(file, zlib.gzipSync(body, { level: 6 }));
      body = compressed.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers).end(body);
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
    const file = path.join(root, name);
    gate.requested.push(name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    if (name === kRestPackage && gate.held) gate.waiting.push(() => answer(file, request, response));
    else answer(file, request, response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    server, gate, url: `http://127.0.0.1:${server.address().port}/`,
    hold() { gate.held = true; },
    release() {
      gate.held = false;
      for (const send of gate.waiting.splice(0)) send();
    },
  };
}

const music = async (page) => JSON.parse(await page.evaluate(() => UTF8ToString(Module._quorvane_music())));
const errorLines = (lines) => lines.filter((line) => /^ERROR: |PAGE ERROR/.test(line));
const nextFrames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), count);

// The music starts a moment after it is asked for: its track is fetched then.
async function waitForMusic(page, file, what) {
  for (let frames = 0; await music(page) !== file; ++frames) {
    expect(frames < 600, `${what}: the music is "${await music(page)}", not ${file}`);
    await nextFrames(page, 1);
  }
}

// A page of its own browser context: an empty cache and storage of its own.
async function freshContext(browser) {
  const context = await browser.createBrowserContext();
  const opener = { newPage: () => context.newPage(), userAgent: () => browser.userAgent() };
  return { context, open: (viewport = kLandscape) => openPage(opener, viewport) };
}

async function openTitle(session, url) {
  await session.page.goto(url);
  session.firstFrame = await session.waitForLine(/^quorvane: first frame shown/, 120000);
  return waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
}

// The files in the program's file system under /assets, by name.
const assetFiles = (page) => page.evaluate(() => FS.readdir('/assets').filter((name) => !name.startsWith('.')));

export async function downloadChecks({ check, expect, browser, webDir, budgets, measure, mainUrl }) {
  const site = await serveAsDeployed(webDir);

  await check('the title menu, its settings and credits before the second package; "new game" waits for it', async () => {
    const { context, open } = await freshContext(browser);
    site.hold();
    const session = await open();
    const { page, cdp, lines } = session;
    await openTitle(session, site.url);
    await waitForScreen(page, () => site.gate.waiting.length > 0, 'the second package being asked for');
    expect(!lines.some((l) => /rest of the assets arrived/.test(l)), 'the second package arrived while held');
    expect(await music(page) === '', `the music "${await music(page)}" plays before it arrived`);
    const title = await assetFiles(page);
    expect(!title.some((name) => /\.ogg$/.test(name)) && !title.includes('ui_buysell.png'),
           `the first download holds the game's files: ${title}`);

    await tap(page, cdp, 'settings');
    await waitForScreen(page, (s) => shows(s, 'ui_settings.png'), 'the settings popup');
    await tap(page, cdp, 'cancel');
    await waitForScreen(page, (s) => !shows(s, 'ui_settings.png') && shows(s, 'credits'), 'the title menu again');
    await tap(page, cdp, 'credits');
    await waitForScreen(page, (s) => shows(s, 'credits_overlay.png') && shows(s, 'return'), 'the credits');
    await tap(page, cdp, 'return');
    await waitForScreen(page, (s) => shows(s, 'new game'), 'the title menu after the credits');

    await tap(page, cdp, 'new game');
    await waitForScreen(page, (s) => shows(s, 'loadingscreen.jpg') && shows(s, 'box'), 'the loading screen with its bar');
    await nextFrames(page, 30);
    const waiting = await shown(page);
    expect(shows(waiting, 'loadingscreen.jpg') && !shows(waiting, 'ui_dialog.png'), 'the game began without its assets');
    expect(errorLines(lines).length === 0, `errors before the second package arrived:\n${errorLines(lines).join('\n')}`);

    site.release();
    await session.waitForLine(/^quorvane: the rest of the assets arrived/);
    await waitForScreen(page, (s) => shows(s, 'ui_dialog.png') && !shows(s, 'loadingscreen.jpg'), 'the introduction');
    await waitForMusic(page, 'music_AutoPilot.ogg', 'the game');
    const all = await assetFiles(page);
    expect(all.includes('ui_buysell.png') && !all.some((name) => /\.ogg$/.test(name)), `the files after arrival: ${all}`);
    expect(!all.some((name) => /^icon_/.test(name)), `desktop icons in the download: ${all.filter((n) => /^icon_/.test(n))}`);
    expect(errorLines(lines).length === 0, `errors:\n${errorLines(lines).join('\n')}`);
    await context.close();
  });

  await check('the title music starts once the second package has arrived', async () => {
    const { context, open } = await freshContext(browser);
    site.hold();
    const session = await open();
    await openTitle(session, site.url);
    await waitForScreen(session.page, () => site.gate.waiting.length > 0, 'the second package being asked for');
    await nextFrames(session.page, 10);
    expect(await music(session.page) === '', 'the title music plays before it arrived');
    site.release();
    await session.waitForLine(/^quorvane: the rest of the assets arrived/);
    await waitForScreen(session.page, () => true, 'a frame');
    await waitForMusic(session.page, 'music_SpheresAndStars.ogg', 'the title menu');
    await context.close();
  });

  if (measure) {
    await check('budgets: the start on a phone\'s network and CPU', () => measureStart(browser, site, budgets));
    await check('budgets: the galaxy map\'s first pinch on a phone\'s CPU', () => measurePinch(browser, mainUrl, budgets));
  }
  site.server.close();
}

// ---- Budgets

async function throttle(cdp, network, cpu) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
}

// Bytes on the wire (compressed) of every response finished before the title menu's first frame.
function countBytes(cdp) {
  const finished = [];
  const names = new Map();
  cdp.on('Network.responseReceived', (e) => names.set(e.requestId, new URL(e.response.url).pathname.slice(1)));
  cdp.on('Network.loadingFinished', (e) => finished.push({ name: names.get(e.requestId), bytes: e.encodedDataLength }));
  return () => finished.slice();
}

// The first visit on each network, then (on the fair one) a second start with the network gone.
// The fair visit runs in the browser's own profile, whose HTTP cache is on disk and keeps the
// compiled WebAssembly beside it, as a phone's browser does; the poor one in a fresh context.
async function measureStart(browser, site, budgets) {
  const start = {};
  for (const [name, network] of Object.entries(kNetworks)) {
    const fresh = name === 'fair' ? null : await freshContext(browser);
    const open = fresh ? fresh.open : (viewport = kLandscape) => openPage(browser, viewport);
    const session = await open();
    await throttle(session.cdp, network, kPhoneCpu);
    const responses = countBytes(session.cdp);
    await openTitle(session, site.url);
    const before = responses();
    const run = {
      firstFrameMs: Number(/at (\d+) ms/.exec(session.firstFrame)[1]),
      bytesBeforeFirstFrame: before.reduce((total, r) => total + r.bytes, 0),
      filesBeforeFirstFrame: before.map((r) => r.name),
    };
    if (name === 'fair') {
      await session.waitForLine(/^quorvane: the rest of the assets arrived/, 180000);
      run.restArrivedMs = Math.round(await session.page.evaluate(() => performance.now()));
      run.bytesInAll = responses().reduce((total, r) => total + r.bytes, 0);
      await session.page.close();
      const again = await open();
      await throttle(again.cdp, { latency: 0, downloadThroughput: -1, uploadThroughput: -1 }, kPhoneCpu);
      await again.cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await openTitle(again, site.url);
      run.secondStartOfflineMs = Number(/at (\d+) ms/.exec(again.firstFrame)[1]);
      await again.page.close();
    } else {
      await session.page.close();
    }
    start[name] = run;
    if (fresh) await fresh.context.close();
  }
  budgets.phoneStart = start;
}

// One pinch of two fingers about `point`, from `from` to `to` units apart, one touch movement a
// page frame; returns the program's frame times while it ran.
async function pinchFrames(page, cdp, screen, point, from, to, steps) {
  const toPage = (x, y) => ({ x: screen.left + x * screen.scale, y: screen.top + y * screen.scale });
  const fingers = (d) => [{ ...toPage(point.x - d / 2, point.y), id: 1 }, { ...toPage(point.x + d / 2, point.y), id: 2 }];
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
  await page.evaluate(() => Module._quorvane_frame_times());
  await send('touchStart', fingers(from));
  for (let i = 1; i <= steps; ++i) {
    await send('touchMove', fingers(from + (to - from) * i / steps));
    await nextFrames(page, 1);
  }
  await send('touchEnd', []);
  await nextFrames(page, 3);
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._quorvane_frame_times())));
}

// A place for two fingers `distance` apart where both land on the map's bare backdrop.
function bareSpot(screen, distance) {
  const inside = (p, o) => p.x >= o.x && p.x <= o.x + o.w && p.y >= o.y && p.y <= o.y + o.h;
  const objects = screen.objects.filter((o) => o.name !== 'background_prototype_space.jpg' && o.name !== 'circle');
  for (let y = 150; y < 650; y += 10) {
    for (let x = 300; x < 980; x += 10) {
      if ([x - distance / 2, x + distance / 2].every((fx) => !objects.some((o) => inside({ x: fx, y }, o)))) return { x, y };
    }
  }
  throw new Error('no bare place on the galaxy map for two fingers');
}

async function openMap(page, cdp) {
  await tap(page, cdp, 'travel');
  for (let taps = 0; ; ++taps) {
    const screen = await waitForScreen(page, (s) => shows(s, 'ui_dialog.png') || shows(s, 'back'), 'the galaxy map');
    if (!shows(screen, 'ui_dialog.png')) return screen;
    expect(taps < 20, 'the dialog lines never end');
    await tapAt(cdp, screen, { x: 640, y: 40 });
    await nextFrames(page, 2);
  }
}

async function measurePinch(browser, url, budgets) {
  const session = await openPage(browser, kLandscape);
  const { page, cdp } = session;
  await openTitle(session, url);
  await tap(page, cdp, 'continue');
  await waitForScreen(page, (s) => shows(s, 'travel') && !shows(s, 'ui_dialog.png'), 'the system screen');
  const map = await openMap(page, cdp);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhoneCpu });
  // Out to a fifth, in to twice the size, out again: the range circle at every size between, first
  // at sizes never drawn before, then at sizes drawn already.
  const pinch = async (from, to) => {
    const screen = await shown(page);
    return pinchFrames(page, cdp, screen, bareSpot(screen, from), from, to, 40);
  };
  const first = await pinch(300, 60);
  const firstIn = await pinch(60, 600);
  const later = await pinch(300, 30);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  budgets.phonePinch = { cpuSlowdown: kPhoneCpu, first, firstIn, later };
  budgets.phoneMemory = await page.evaluate(() => {
    let files = 0;
    for (const name of FS.readdir('/assets')) {
      if (!name.startsWith('.') && FS.isFile(FS.stat('/assets/' + name).mode)) files += FS.stat('/assets/' + name).size;
    }
    return { wasmMiB: wasmMemory.buffer.byteLength / 1048576, assetFilesMiB: Number((files / 1048576).toFixed(1)) };
  });
  expect(first.frames > 10, `only ${first.frames} frames drawn during the pinch`);
  await page.close();
}

function expect(condition, message) { if (!condition) throw new Error(message); }
