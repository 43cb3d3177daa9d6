// The pieces the browser tests stand on: a static server for build-web/ on 127.0.0.1, Debian's
// Chromium started headless with a profile that outlives it, the game's own answers about what it
// shows, real touch events at points of the virtual screen, and PNG pixels for comparisons.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves `root`; GET /kill calls onKill (the tests' way to end the browser at an exact moment).
export async function serve(root, onKill) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name === '/kill') {
      onKill();
      return;  // never answered: the page waiting on it is gone
    }
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launchBrowser(profile) {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required',
                '--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                            userDataDir: profile, args, protocolTimeout: 120000 });
}

// A page that keeps every console line, with a promise for the first line matching a pattern.
export async function openPage(browser, viewport) {
  const page = await browser.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const waiter of waiters) if (!waiter.done && waiter.pattern.test(text)) { waiter.done = true; waiter.resolve(text); }
  });
  page.on('pageerror', (error) => lines.push('PAGE ERROR: ' + error.message));
  await page.emulate({ viewport: { ...viewport, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
  const waitForLine = (pattern, timeout = 60000) => {
    const earlier = lines.find((line) => pattern.test(line));
    if (earlier) return Promise.resolve(earlier);
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve, done: false };
      waiters.push(waiter);
      setTimeout(() => { if (!waiter.done) reject(new Error(`no console line ${pattern} within ${timeout} ms; lines:\n${lines.join('\n')}`)); }, timeout);
    });
  };
  const cdp = await page.createCDPSession();
  return { page, lines, waitForLine, cdp };
}

// What the game shows: its named objects in virtual units, and where the virtual screen is.
export async function shown(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._quorvane_shown())));
}

export function find(screen, name) { return screen.objects.filter((o) => o.name === name); }
export function shows(screen, name) { return find(screen, name).length > 0; }
export function centre(o) { return { x: o.x + o.w / 2, y: o.y + o.h / 2 }; }

// Waits until the shown objects satisfy `test`, checking once per animation frame of the page.
export async function waitForScreen(page, test, what, timeout = 30000) {
  const started = Date.now();
  for (;;) {
    const screen = await shown(page);
    if (test(screen)) return screen;
    if (Date.now() - started > timeout) {
      throw new Error(`the game never showed ${what}; it shows: ${screen.objects.map((o) => o.name).join(' | ')}`);
    }
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
}

function toPage(screen, point) {
  return { x: screen.left + point.x * screen.scale, y: screen.top + point.y * screen.scale };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A one-finger tap at a point of the virtual screen, as a browser sends it: touchstart, touchend.
export async function tapAt(cdp, screen, point) {
  const at = { ...toPage(screen, point), id: 1 };
  await touch(cdp, 'touchStart', [at]);
  await touch(cdp, 'touchEnd', []);
}

export async function tap(page, cdp, name) {
  const screen = await shown(page);
  const targets = find(screen, name);
  if (!targets.length) throw new Error(`nothing shows "${name}"; shown: ${screen.objects.map((o) => o.name).join(' | ')}`);
  await tapAt(cdp, screen, centre(targets[targets.length - 1]));  // the front-most
}

// One finger dragged from a point to another in steps, one touch event a page frame.
export async function dragAt(page, cdp, screen, from, to, steps = 30) {
  const at = (share) => ({ ...toPage(screen, { x: from.x + (to.x - from.x) * share, y: from.y + (to.y - from.y) * share }), id: 1 });
  await touch(cdp, 'touchStart', [at(0)]);
  for (let i = 1; i <= steps; ++i) {
    await touch(cdp, 'touchMove', [at(i / steps)]);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
  await touch(cdp, 'touchEnd', []);
}

// Two fingers moving apart (or together) about a centre, in steps, as real touches.
export async function pinchAt(cdp, screen, point, startDistance, endDistance, steps = 10) {
  const at = (distance) => {
    const left = toPage(screen, { x: point.x - distance / 2, y: point.y });
    const right = toPage(screen, { x: point.x + distance / 2, y: point.y });
    return [{ ...left, id: 1 }, { ...right, id: 2 }];
  };
  await touch(cdp, 'touchStart', at(startDistance));
  for (let i = 1; i <= steps; ++i) await touch(cdp, 'touchMove', at(startDistance + (endDistance - startDistance) * i / steps));
  await touch(cdp, 'touchEnd', []);
}

// ---- PNG pixels (8-bit RGB or RGBA, not interlaced: what Chromium and the game write)

export function readPng(buffer) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || ![2, 6].includes(body[9])) throw new Error('unsupported PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                  : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const add = [0, a, b, (a + b) >> 1, paeth][filter];
      line[x] = (line[x] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The mean difference (0..255 per channel) between `reference` and the part of `shot` where the
// virtual screen lies (`box` in the shot's pixels), sampled at the reference's resolution.
export function meanDifference(reference, shot, box) {
  let total = 0;
  for (let y = 0; y < reference.height; ++y) {
    for (let x = 0; x < reference.width; ++x) {
      const sx = Math.min(shot.width - 1, Math.floor(box.x + (x + 0.5) * box.w / reference.width));
      const sy = Math.min(shot.height - 1, Math.floor(box.y + (y + 0.5) * box.h / reference.height));
      for (let k = 0; k < 3; ++k) {
        total += Math.abs(reference.pixels[(y * reference.width + x) * 4 + k] - shot.pixels[(sy * shot.width + sx) * 4 + k]);
      }
    }
  }
  return total / (reference.width * reference.height * 3);
}

// The desktop build's screenshot NAME (build/quorvane_screenshots, headless), decoded: that shot
// alone (the tool takes the shots whose names hold the word), not the whole walk.
export function desktopShot(name) {
  const root = path.resolve(new URL('../..', import.meta.url).pathname);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-shot-'));
  try {
    execFileSync(path.join(root, 'build/quorvane_screenshots'), [dir, name], { stdio: 'ignore',
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    return readPng(fs.readFileSync(path.join(dir, `${name}.png`)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page's network cut or restored, and that of any service worker running, as the browser's
// offline mode does.
export async function setOffline(browser, session, offline) {
  const conditions = { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  await session.cdp.send('Network.enable');
  await session.cdp.send('Network.emulateNetworkConditions', conditions);
  for (const target of browser.targets().filter((t) => t.type() === 'service_worker')) {
    const worker = await target.createCDPSession();
    await worker.send('Network.enable');
    await worker.send('Network.emulateNetworkConditions', conditions);
    await worker.detach();
  }
}

// The process ids of the browser's renderer processes (its children's children included).
export function rendererPids(browser) {
  const processes = execFileSync('ps', ['-eo', 'pid=,ppid=,args=']).toString().trim().split('\n')
    .map((line) => { const [pid, ppid, ...args] = line.trim().split(/\s+/); return { pid, ppid, args: args.join(' ') }; });
  const family = new Set([String(browser.process().pid)]);
  for (let grown = true; grown;) {
    grown = false;
    for (const p of processes) if (family.has(p.ppid) && !family.has(p.pid)) { family.add(p.pid); grown = true; }
  }
  return processes.filter((p) => family.has(p.pid) && p.args.includes('--type=renderer')).map((p) => p.pid);
}

// The page's own renderer among the browser's several (a spare one, the first tab's, one an earlier
// page left, ...): once the figures are read, the page starts a worker, whose thread only its
// renderer then has.
export async function pageRenderer(browser, page) {
  await page.evaluate(() => { window.probeMarker = new Worker(URL.createObjectURL(new Blob(['setInterval(() => {}, 1000);']))); });
  for (let tries = 0; tries < 100; ++tries) {
    for (const pid of rendererPids(browser)) {
      const threads = fs.readdirSync(`/proc/${pid}/task`).map((t) => { try { return fs.readFileSync(`/proc/${pid}/task/${t}/comm`, 'utf8'); } catch { return ''; } });
      if (threads.some((name) => /DedicatedWorker/.test(name))) return pid;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no renderer with the page\'s worker');
}

// The files asked of `server` from now on, but the worker's script: the browser may ask for sw.js
// itself, past the worker and the page's emulated network, to look for a new build. stop() ends
// the count.
export function serverRequests(server) {
  const urls = [];
  const count = (request) => { if (!request.url.startsWith('/sw.js')) urls.push(request.url); };
  server.on('request', count);
  urls.stop = () => server.off('request', count);
  return urls;
}
