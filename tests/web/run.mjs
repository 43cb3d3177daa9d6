// The browser build played in headless Chromium at a phone's viewport with real touch events:
// the title menu as the desktop draws it, a new game through the introduction to a purchase in
// the market, the game kept across a reload, and the previous save kept whole when the browser
// dies in the middle of storing the next one. Also measures the budgets the README lists.
//
//   node tests/web/run.mjs [--budgets FILE] [--shots DIR]
// Environment: QUORVANE_WEB (default build-web), QUORVANE_TITLE_SHOT (the desktop build's title
// menu, default: made with build/quorvane_screenshots).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { appTests } from './app.mjs';
import { centre, desktopShot, dragAt, find, pinchAt, launchBrowser, meanDifference, openPage, pageRenderer, readPng, serve,
         shown, shows, tap, tapAt, waitForScreen } from './harness.mjs';
import { touchZoneChecks } from './touch.mjs';
import { damagedSaveFileChecks } from './save_files.mjs';
import { downloadChecks } from './download.mjs';
import { offlineStartBudget } from './offline_start.mjs';
import { loadingPictureChecks } from './loading_pictures.mjs';
import { pagePictureChecks } from './page_pictures.mjs';
import { pageMemoryChecks } from './page_memory.mjs';
import { staticRouteChecks } from './static_routes.mjs';
import { musicTrackChecks } from './music_tracks.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const webDir = path.resolve(root, process.env.QUORVANE_WEB || 'build-web');
const option = (name) => { const at = process.argv.indexOf(name); return at > 0 ? process.argv[at + 1] : null; };
// The folder for --shots, made before any check writes a picture into it.
const shotsDir = option('--shots');
if (shotsDir) fs.mkdirSync(shotsDir, { recursive: true });

const kPortrait = { width: 390, height: 844, deviceScaleFactor: 3 };
const kLandscape = { width: 844, height: 390, deviceScaleFactor: 3 };
// The browser draws with WebGL where the desktop shot uses SDL's software renderer, and scales
// the pictures to the phone's pixels: a small mean difference remains.
const kTitleTolerance = 6;

let passed = 0, failed = 0;
const budgets = {};

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.stack || error}`);
  }
}

function expect(condition, message) { if (!condition) throw new Error(message); }

// ---- One browser with one profile: the storage survives closing and reopening it.

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-profile-'));
let browser = null;
const { server, url } = await serve(webDir, () => browser.process().kill('SIGKILL'));

async function startBrowser() {
  browser = await launchBrowser(profile);
  return browser;
}

// Opens the game and waits for its first frame, the title menu. Sideways: a phone held upright
// shows the page's "turn your phone" picture and the game waits (tests/web/app.mjs).
async function openGame(viewport = kLandscape) {
  const session = await openPage(browser, viewport);
  await session.page.goto(url);
  session.firstFrame = await session.waitForLine(/^quorvane: first frame shown/);
  session.title = await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
  return session;
}

const dialogShown = (s) => shows(s, 'ui_dialog.png');

// Taps the dialog lines away (at the top of the screen, as a player does) until none is shown.
async function tapThroughDialogs({ page, cdp }) {
  let screen = await waitForScreen(page, dialogShown, 'a dialog line');
  let taps = 0;
  for (; dialogShown(screen); ++taps) {
    expect(taps < 20, 'the dialog lines never end');
    const before = JSON.stringify(screen.objects);
    await tapAt(cdp, screen, { x: 640, y: 40 });
    screen = await waitForScreen(page, (s) => JSON.stringify(s.objects) !== before, 'the next dialog line');
  }
  return taps;
}

const creditsLine = (s) => s.objects.find((o) => o.name.startsWith('Credits: '))?.name;
const systemName = (s) => s.objects.find((o) => o.kind === 'text' && o.y < 120 && !['market', 'tech', 'ship', 'travel'].includes(o.name))?.name;

const kRowButton = 'ui_buysell_button.png';
const kTradePopup = 'popup_combat.png';
// The good named in the row of a row's button.
const goodOfRow = (screen, button) => screen.objects.find(
  (o) => o.kind === 'text' && Math.abs(centre(o).y - centre(button).y) < 20 && o.x < 300)?.name;

// Buys one unit (the popup's amount at first) of the first good listed; returns its name and
// the credits line after the purchase.
async function buyFirstGood({ page, cdp }) {
  const market = await waitForScreen(page, (s) => find(s, kRowButton).length > 0, 'the market rows');
  const button = find(market, kRowButton)[0];
  const before = creditsLine(market);
  await tapAt(cdp, market, centre(button));
  await waitForScreen(page, (s) => shows(s, kTradePopup), 'the buy popup');
  await tap(page, cdp, 'buy');  // the front-most: the popup's
  const after = await waitForScreen(page, (s) => !shows(s, kTradePopup) && creditsLine(s) !== before, 'the purchase');
  return { good: goodOfRow(market, button), credits: creditsLine(after) };
}

async function goToMarket(session) {
  await tap(session.page, session.cdp, 'market');
  await waitForScreen(session.page, (s) => shows(s, 'Market') || dialogShown(s), 'the market');
  if (dialogShown(await shown(session.page))) await tapThroughDialogs(session);
  return waitForScreen(session.page, (s) => shows(s, 'Market') && creditsLine(s), 'the market');
}

// Back on the system screen the game saves; returns once the save is in IndexedDB.
async function backToSystem(session) {
  const stored = session.lines.filter((l) => l === 'quorvane: save stored').length;
  await tap(session.page, session.cdp, 'system');
  await waitForScreen(session.page, (s) => shows(s, 'market'), 'the system screen');
  await waitForScreen(session.page, () => session.lines.filter((l) => l === 'quorvane: save stored').length > stored,
                      'the save being stored');
}

async function holdOf(session) {
  await tap(session.page, session.cdp, 'Sell');
  const screen = await waitForScreen(session.page, (s) => shows(s, 'sell'), 'the hold');
  const names = find(screen, kRowButton).map((button) => goodOfRow(screen, button));
  await tap(session.page, session.cdp, 'Buy');
  return names;
}

function desktopTitleShot() {
  if (process.env.QUORVANE_TITLE_SHOT) return readPng(fs.readFileSync(process.env.QUORVANE_TITLE_SHOT));
  return desktopShot('title_menu');
}

// ---- The tests

await startBrowser();
let saved = null;  // what the last stored save holds

await check('the title menu at a phone viewport looks as on the desktop', async () => {
  const session = await openGame(kLandscape);
  budgets.firstFrameMs = Number(/at (\d+) ms/.exec(session.firstFrame)[1]);
  const shot = readPng(await session.page.screenshot({ type: 'png' }));
  const s = session.title;
  const ratio = kLandscape.deviceScaleFactor;
  const box = { x: s.left * ratio, y: s.top * ratio, w: 1280 * s.scale * ratio, h: 725 * s.scale * ratio };
  const difference = meanDifference(desktopTitleShot(), shot, box);
  budgets.titleMeanDifference = Number(difference.toFixed(2));
  expect(difference < kTitleTolerance, `mean difference ${difference.toFixed(2)} of 255 from the desktop's title menu`);
  expect(s.pixelWidth === kLandscape.width * ratio, `the canvas has ${s.pixelWidth} pixels across, not the device's`);
  expect(!shows(s, 'continue'), 'a fresh profile offers "continue"');
  // Turned to portrait: the canvas follows the window, at the device's pixels.
  await session.page.setViewport({ ...kPortrait, isMobile: true, hasTouch: true });
  const turned = await waitForScreen(session.page, (t) => t.pixelWidth === kPortrait.width * kPortrait.deviceScaleFactor &&
                                     t.pixelHeight === kPortrait.height * kPortrait.deviceScaleFactor, 'the canvas turned to portrait');
  expect(Math.abs(turned.scale * 1280 - kPortrait.width) < 1, `the title menu is ${turned.scale * 1280} points wide in portrait`);
  await session.page.close();
});

await check('a new game by touch: the introduction, the market, one unit bought, kept across a reload', async () => {
  let session = await openGame();
  // Headless Chromium lets a page's sound start without a gesture; a phone's browser does not.
  // The sound is held as a phone holds it, and the first touches must start it.
  const sound = () => session.page.evaluate(() => Module.SDL2?.audioContext?.state);
  await session.page.evaluate(() => Module.SDL2.audioContext.suspend());
  expect(await sound() === 'suspended', `the sound is ${await sound()} before any touch`);
  await tap(session.page, session.cdp, 'new game');
  await tapThroughDialogs(session);
  expect(await sound() === 'running', `the sound is ${await sound()} after the first touches`);
  let system = await waitForScreen(session.page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
  const location = systemName(system);
  await goToMarket(session);
  const { good, credits } = await buyFirstGood(session);
  expect(/Cargo Space: 19\/20/.test(credits), `after buying one unit: "${credits}"`);
  await backToSystem(session);
  saved = { location, credits, hold: [good] };

  await session.page.reload();
  session.firstFrame = null;
  session.lines.length = 0;
  await session.waitForLine(/^quorvane: first frame shown/);
  await waitForScreen(session.page, (s) => shows(s, 'continue'), '"continue" on the title menu');
  await tap(session.page, session.cdp, 'continue');
  system = await waitForScreen(session.page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
  expect(systemName(system) === location, `continued at ${systemName(system)}, saved at ${location}`);
  const market = await goToMarket(session);
  expect(creditsLine(market) === credits, `"${creditsLine(market)}" after the reload, "${credits}" before`);
  const hold = await holdOf(session);
  expect(JSON.stringify(hold) === JSON.stringify([good]), `the hold holds ${hold}, not ${good}`);
  await session.page.close();
});

await check('the browser killed between two files of a save keeps the previous save whole', async () => {
  expect(saved, 'needs the save of the test before');
  let session = await openGame();
  await tap(session.page, session.cdp, 'continue');
  await waitForScreen(session.page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
  await goToMarket(session);
  const more = await buyFirstGood(session);
  expect(more.credits !== saved.credits, 'the second purchase changed nothing');
  // The next save is stored with one IndexedDB write per file: the browser is killed while the
  // second one waits, after the first was handed to IndexedDB.
  await session.page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    let writes = 0;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (++writes === 2) {
        const stop = new XMLHttpRequest();
        stop.open('GET', '/kill', false);  // blocks here until the browser is gone
        stop.send();
      }
      return request;
    };
  });
  const exited = new Promise((resolve) => browser.process().once('exit', resolve));
  await tap(session.page, session.cdp, 'system').catch(() => {});
  await exited;

  await startBrowser();
  session = await openGame();
  expect(!shows(session.title, 'Save Damaged'), 'the save was damaged');
  await tap(session.page, session.cdp, 'continue');
  const system = await waitForScreen(session.page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
  expect(systemName(system) === saved.location, `continued at ${systemName(system)}`);
  const market = await goToMarket(session);
  expect(creditsLine(market) === saved.credits, `"${creditsLine(market)}" after the kill, "${saved.credits}" saved before`);
  expect(JSON.stringify(await holdOf(session)) === JSON.stringify(saved.hold), 'the hold changed');
  await session.page.close();
});

// The labels of the galaxy map's systems, by name.
const kMapBackdrop = 'background_prototype_space.jpg';
function mapLabels(screen) {
  const names = new Set(Object.keys(JSON.parse(JSON.stringify(screen.objects.reduce((a, o) => ({ ...a, [o.name]: 1 }), {})))));
  return screen.objects.filter((o) => o.kind === 'text' && names.has(o.name) && o.name !== 'back' && o.name !== 'jump' && o.h < 40);
}
const inside = (p, o) => p.x >= o.x && p.x <= o.x + o.w && p.y >= o.y && p.y <= o.y + o.h;
// A place for two fingers `distance` apart where both land on the bare backdrop.
function bareSpot(screen, distance) {
  const objects = screen.objects.filter((o) => o.name !== kMapBackdrop && o.name !== 'circle');  // the range circle takes no touch
  for (let y = 150; y < 650; y += 10) {
    for (let x = 300; x < 980; x += 10) {
      const fingers = [{ x: x - distance / 2, y }, { x: x + distance / 2, y }];
      if (fingers.every((f) => !objects.some((o) => inside(f, o)))) return { x, y };
    }
  }
  throw new Error('no bare place on the galaxy map for two fingers: ' + JSON.stringify(objects.map((o) => [o.name, Math.round(o.x), Math.round(o.y), Math.round(o.w), Math.round(o.h)])));
}

await check('a two-finger pinch on the galaxy map zooms it', async () => {
  const session = await openGame();
  // The map opens once the tech center and the ship screen have been seen too; the ship screen
  // does not exist yet, so the saved player is given those two visits.
  await session.page.evaluate(() => {
    const file = '/libsdl/quorvane/quorvane/player.json';
    const player = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    FS.writeFile(file, JSON.stringify({ ...player, tutorialEnterTech: true, tutorialEnterShip: true }));
  });
  await tap(session.page, session.cdp, 'continue');
  await waitForScreen(session.page, (s) => shows(s, 'travel') && !dialogShown(s), 'the system screen');
  await tap(session.page, session.cdp, 'travel');
  let map = await waitForScreen(session.page, (s) => shows(s, kMapBackdrop) || dialogShown(s), 'the galaxy map');
  if (dialogShown(map)) await tapThroughDialogs(session);
  map = await waitForScreen(session.page, (s) => shows(s, kMapBackdrop) && shows(s, 'back') && !dialogShown(s), 'the galaxy map');
  const spot = bareSpot(map, 300);
  // The two labels nearest the pinch, and how far apart they are before and after it; fingers
  // moving together zoom out, so both stay on the screen.
  const near = mapLabels(map).sort((a, b) => Math.hypot(centre(a).x - spot.x, centre(a).y - spot.y) -
                                             Math.hypot(centre(b).x - spot.x, centre(b).y - spot.y)).slice(0, 2);
  expect(near.length === 2, 'the map shows fewer than two systems');
  const apart = (screen) => {
    const [a, b] = near.map((label) => find(screen, label.name)[0]);
    return a && b ? Math.hypot(centre(a).x - centre(b).x, centre(a).y - centre(b).y) : null;
  };
  const before = apart(map);
  await pinchAt(session.cdp, map, spot, 300, 150, 12);
  const after = apart(await waitForScreen(session.page, (s) => apart(s) !== null && apart(s) !== before, 'the map zoomed'));
  budgets.pinchZoom = Number((after / before).toFixed(2));
  expect(Math.abs(after / before - 0.5) < 0.1, `the systems ${near.map((l) => l.name)} moved from ${before} to ${after} units apart, not half as far`);
  await session.page.close();
});

await check('an oversized file or a directory in place of player.json: refused, the save before it played on',
            () => damagedSaveFileChecks({ openGame, expect }));

await appTests({ browser: () => browser, startBrowser, server, url, webDir, shots: shotsDir, check, expect,
                openGame, tapThroughDialogs, goToMarket, buyFirstGood, holdOf, creditsLine, systemName, dialogShown,
                kPortrait, kLandscape });

// ---- Budgets: download, start, frame time of the busiest screens, memory; the README's shots.

const frameTimes = async (page) => JSON.parse(await page.evaluate(() => UTF8ToString(Module._quorvane_frame_times())));

// The resident memory at its peak (VmHWM) of the page's own renderer process, in MiB, and what it
// holds now: the pages of Chromium's own program (file-backed, shared with its every process), the
// page's private memory, and what it shares with the GPU process. Read in a browser started for
// the page, so that the peak is the page's alone: a renderer that an earlier check's page had used
// keeps that page's peak.
async function rendererPeakMiB(page) {
  const status = fs.readFileSync(`/proc/${await pageRenderer(browser, page)}/status`, 'utf8');
  const mib = (field) => Math.round(Number(new RegExp(field + ':\\s+(\\d+)').exec(status)[1]) / 1024);
  return { peak: mib('VmHWM'), makeUp: { chromiumFiles: mib('RssFile'), private: mib('RssAnon'), sharedWithGpu: mib('RssShmem') } };
}

await downloadChecks({ check, expect, browser, webDir, budgets, measure: Boolean(option('--budgets')), mainUrl: url });

await check('budgets', async () => {
  budgets.downloadBytes = {};
  budgets.downloadGzipBytes = {};
  for (const file of ['index.html', 'quorvane.js', 'quorvane.wasm', 'quorvane.data', 'pictures/mainmenu.png']) {
    const bytes = fs.readFileSync(path.join(webDir, file));
    budgets.downloadBytes[file] = bytes.length;
    budgets.downloadGzipBytes[file] = zlib.gzipSync(bytes, { level: 6 }).length;
  }
  budgets.downloadGzipTotal = Object.values(budgets.downloadGzipBytes).reduce((a, b) => a + b, 0);

  const warm = await openGame(kLandscape);
  budgets.firstFrameWarmMs = Number(/at (\d+) ms/.exec(warm.firstFrame)[1]);
  await warm.page.close();
  // The rest in a browser started for it: the renderer's peak is then this page's (rendererPeakMiB).
  await browser.close();
  await startBrowser();
  const session = await openGame(kLandscape);
  await tap(session.page, session.cdp, 'continue');
  await waitForScreen(session.page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
  const market = await goToMarket(session);
  // The market is the busiest screen: its frame, its table of rows, buttons and labels. A drag
  // scrolls the table, one drawn frame a touch movement.
  await frameTimes(session.page);
  const rows = find(market, kRowButton);
  await dragAt(session.page, session.cdp, market, centre(rows[rows.length - 1]), centre(rows[0]), 40);
  budgets.marketScroll = await frameTimes(session.page);
  expect(budgets.marketScroll.frames >= 20, `only ${budgets.marketScroll.frames} frames drawn while scrolling`);
  budgets.wasmMemoryMiB = await session.page.evaluate(() => wasmMemory.buffer.byteLength / 1048576);
  const metrics = await session.cdp.send('Performance.enable').then(() => session.cdp.send('Performance.getMetrics'));
  budgets.jsHeapUsedMiB = Math.round(metrics.metrics.find((m) => m.name === 'JSHeapUsedSize').value / 1048576);
  ({ peak: budgets.rendererPeakResidentMiB, makeUp: budgets.rendererResidentNowMiB } = await rendererPeakMiB(session.page));
  await session.page.close();

  if (shotsDir) {
    for (const [name, viewport] of [['title_portrait', kPortrait], ['title_landscape', kLandscape]]) {
      // Opened sideways (held upright the game waits for its first frame), then turned.
      const page = (await openGame({ ...kLandscape, deviceScaleFactor: 2 })).page;
      await page.setViewport({ ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await page.screenshot({ path: path.join(shotsDir, `${name}.png`), type: 'png' });
      await page.close();
    }
  }
});

if (option('--budgets')) await offlineStartBudget({ check, expect, browser: () => browser, startBrowser, server, url, budgets });

await touchZoneChecks({ check, expect, openGame, tapThroughDialogs, viewport: kLandscape });
await pagePictureChecks({ check, expect, browser: () => browser, url, viewport: kLandscape });
await pageMemoryChecks({ check, expect, browser: () => browser, url, viewport: kLandscape });
await staticRouteChecks({ check, expect, browser: () => browser, webDir, viewport: kLandscape, tapThroughDialogs });
await musicTrackChecks({ check, expect, browser: () => browser, webDir, viewport: kLandscape, tapThroughDialogs });

await loadingPictureChecks({ check, expect, url, viewport: kLandscape, tapThroughDialogs, goToMarket, backToSystem, dialogShown });

console.log('budgets: ' + JSON.stringify(budgets));
if (option('--budgets')) fs.writeFileSync(option('--budgets'), JSON.stringify(budgets, null, 2) + '\n');

await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
