// The browser build as a phone's app: the manifest and its icons, the service worker's offline
// copy, the "turn your phone" picture that holds the game upright, the save made when the page is
// hidden at a station screen, and one tab owning the save. run.mjs calls appTests with its
// browser, server and helpers.
import fs from 'node:fs';
import path from 'node:path';
import { openPage, readPng, serverRequests, setOffline, shown, shows, tap, waitForScreen } from './harness.mjs';

const kTurnPicture = '#turn';
const kRefusedTab = /^quorvane: Quorvane is already open in another tab/;

const nextFrames = (page, count = 2) => page.evaluate((n) => new Promise((resolve) => {
  const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : resolve());
  step(n);
}), count);
const turnPictureShown = (page) => page.evaluate((selector) => getComputedStyle(document.querySelector(selector)).display !== 'none', kTurnPicture);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Hides the page as a phone does when another app comes to the front: the page's own
// visibilitychange, the document hidden.
async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

export async function appTests(t) {
  const { expect, url, webDir, kPortrait, kLandscape } = t;
  // Every page a check opens is closed when it ends, passed or failed: an open page would keep the
  // save's lock from the checks after it.
  const opened = [];
  const track = (page) => { opened.push(page); return page; };
  const openGame = async (viewport) => { const session = await t.openGame(viewport); track(session.page); return session; };
  const check = (name, body) => t.check(name, async () => {
    try {
      await body();
    } finally {
      for (const page of opened.splice(0)) if (!page.isClosed()) await page.close();
    }
  });
  const systemShown = (s) => shows(s, 'market') && !t.dialogShown(s);

  // A save to continue from, whichever tests ran before.
  async function withSave(session) {
    if (shows(session.title, 'continue')) return;
    await tap(session.page, session.cdp, 'new game');
    await t.tapThroughDialogs(session);
    await waitForScreen(session.page, systemShown, 'the system screen');
    await session.waitForLine(/^quorvane: save stored/);
  }

  await check('the manifest names the generator\'s icons at their sizes, and the page links it', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
    expect(manifest.name === 'Quorvane' && manifest.short_name && manifest.description, 'names and description');
    expect(manifest.display === 'fullscreen' && manifest.orientation === 'landscape', `display ${manifest.display}, ${manifest.orientation}`);
    expect(manifest.start_url && manifest.theme_color && manifest.background_color, 'start address and colours');
    for (const icon of manifest.icons) {
      const [width, height] = icon.sizes.split('x').map(Number);
      const png = readPng(fs.readFileSync(path.join(webDir, icon.src)));
      expect(png.width === width && png.height === height, `${icon.src} is ${png.width}×${png.height}, not ${icon.sizes}`);
    }
    const sizes = (purpose) => manifest.icons.filter((i) => (i.purpose || 'any').split(' ').includes(purpose)).map((i) => i.sizes);
    for (const size of ['192x192', '512x512']) {
      expect(sizes('any').includes(size) && sizes('maskable').includes(size), `no ${size} icon for Android (any and maskable)`);
    }
    const page = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
    const appleIcon = /<link rel="apple-touch-icon" href="([^"]+)"/.exec(page);
    expect(/<link rel="manifest" href="manifest.webmanifest">/.test(page), 'the page does not link the manifest');
    expect(appleIcon && readPng(fs.readFileSync(path.join(webDir, appleIcon[1]))).width === 180, 'no 180-pixel apple-touch-icon');
    expect(/apple-mobile-web-app-status-bar-style/.test(page), 'no status bar style for iOS');
    // The service worker keeps every file of the build, in a cache named by their contents.
    const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
    const listed = JSON.parse(/const kFiles = (\[.*\]);/.exec(worker)[1]).sort();
    const files = fs.readdirSync(webDir, { recursive: true }).filter((f) => fs.statSync(path.join(webDir, f)).isFile() && f !== 'sw.js').sort();
    expect(JSON.stringify(listed) === JSON.stringify(files), `the worker keeps ${listed}, the build has ${files}`);
    expect(/const kVersion = '[0-9a-f]{16}'/.test(worker), 'no version in the worker');
  });

  await check('after one visit, offline, a reload reaches the title menu and "continue" plays', async () => {
    const session = await openGame(kLandscape);
    await withSave(session);
    await session.waitForLine(/^quorvane: playable offline/);
    // Every file of the game must come from the worker's cache.
    const requests = serverRequests(t.server);
    try {
      await setOffline(t.browser(), session, true);
      session.lines.length = 0;
      await session.page.reload();
      await session.waitForLine(/^quorvane: first frame shown/);
      await waitForScreen(session.page, (s) => shows(s, 'continue'), '"continue" on the title menu offline');
      await tap(session.page, session.cdp, 'continue');
      await waitForScreen(session.page, systemShown, 'the system screen offline');
      expect(requests.length === 0, `requests reached the server while offline: ${requests}`);
    } finally {
      requests.stop();
      await setOffline(t.browser(), session, false);
    }
    await session.page.close();
  });

  await check('a phone held upright shows the turn picture and holds the game; turned, it goes on', async () => {
    const session = await openGame(kLandscape);
    await tap(session.page, session.cdp, 'continue');
    await waitForScreen(session.page, systemShown, 'the system screen');
    await t.goToMarket(session);
    // The first touches asked for full screen, which a phone's browser (and Chromium) grants.
    expect(await session.page.evaluate(() => document.fullscreenElement === document.documentElement), 'the page is not full screen');
    const before = await shown(session.page);
    expect(!(await turnPictureShown(session.page)), 'the turn picture shows sideways');

    await session.page.setViewport({ ...kPortrait, isMobile: true, hasTouch: true });
    await nextFrames(session.page);
    expect(await turnPictureShown(session.page), 'no turn picture upright');
    const held = (await shown(session.page)).clockMs;
    await sleep(400);
    await nextFrames(session.page, 10);
    const still = (await shown(session.page)).clockMs;
    expect(still === held, `the game's clock ran ${still - held} ms while the phone was upright`);
    if (t.shots) await session.page.screenshot({ path: path.join(t.shots, 'turn_portrait.png'), type: 'png' });

    await session.page.setViewport({ ...kLandscape, isMobile: true, hasTouch: true });
    await nextFrames(session.page);
    expect(!(await turnPictureShown(session.page)), 'the turn picture stays once turned');
    const after = await waitForScreen(session.page, (s) => s.clockMs > still, 'the clock going on');
    expect(t.creditsLine(after) === t.creditsLine(before) && shows(after, 'Market'), 'the game is not where it was');
    if (t.shots) await session.page.screenshot({ path: path.join(t.shots, 'market_landscape.png'), type: 'png' });
    await session.page.close();
  });

  await check('a game opened on a phone held upright waits for its first frame until turned', async () => {
    const session = await openPage(t.browser(), kPortrait);
    track(session.page);
    await session.page.goto(url);
    await session.page.waitForFunction(() => window.Module && window.Module.calledRun);
    await sleep(500);
    await nextFrames(session.page, 10);
    expect(await turnPictureShown(session.page), 'no turn picture upright');
    expect(!session.lines.some((l) => /^quorvane: first frame shown/.test(l)), 'the game drew while upright');
    await session.page.setViewport({ ...kLandscape, isMobile: true, hasTouch: true });
    await session.waitForLine(/^quorvane: first frame shown/);
    await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu once turned');
  });

  await check('the canvas keeps clear of notches and rounded corners (the safe-area insets)', async () => {
    const insets = { top: 0, left: 47, bottom: 21, right: 47 };  // a phone with a notch, held sideways
    const session = await openPage(t.browser(), kLandscape);
    track(session.page);
    await session.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await session.page.goto(url);
    await session.waitForLine(/^quorvane: first frame shown/);
    const title = await waitForScreen(session.page, (s) => shows(s, 'new game') || shows(s, 'continue'), 'the title menu');
    const canvas = await session.page.evaluate(() => JSON.parse(JSON.stringify(document.querySelector('canvas').getBoundingClientRect())));
    const expected = { x: insets.left, y: insets.top, width: kLandscape.width - insets.left - insets.right,
                       height: kLandscape.height - insets.top - insets.bottom };
    for (const key of Object.keys(expected)) expect(canvas[key] === expected[key], `the canvas's ${key} is ${canvas[key]}, not ${expected[key]}`);
    expect(title.pixelWidth === expected.width * kLandscape.deviceScaleFactor, `the game draws ${title.pixelWidth} pixels across`);
    // The letter-box uses the rest: the virtual screen as tall as the canvas, centred across it.
    expect(Math.abs(725 * title.scale - expected.height) < 1, `the virtual screen is ${725 * title.scale} points tall`);
    await session.page.close();
  });

  await check('a desktop browser in a tall window letter-boxes the game, with no turn picture', async () => {
    const page = track(await t.browser().newPage());
    await page.setViewport({ width: kPortrait.width, height: kPortrait.height, deviceScaleFactor: 1 });
    const firstFrame = new Promise((resolve) => page.on('console', (m) => /^quorvane: first frame shown/.test(m.text()) && resolve()));
    await page.goto(url);
    await firstFrame;
    expect(!(await turnPictureShown(page)), 'the turn picture shows on a desktop');
    const title = await waitForScreen(page, (s) => shows(s, 'new game'), 'the title menu');
    expect(Math.abs(title.scale * 1280 - kPortrait.width) < 1, `the title menu is ${title.scale * 1280} points wide`);
    await page.close();
  });

  await check('a purchase in the market, then the page hidden and reloaded: "continue" shows it', async () => {
    const session = await openGame(kLandscape);
    await tap(session.page, session.cdp, 'continue');
    const system = await waitForScreen(session.page, systemShown, 'the system screen');
    await t.goToMarket(session);
    const { good, credits } = await t.buyFirstGood(session);
    const hold = await t.holdOf(session);
    expect(hold.includes(good), `the hold holds ${hold}, not ${good}`);
    const stored = session.lines.filter((l) => l === 'quorvane: save stored').length;
    await hidePage(session.page);
    await waitForScreen(session.page, () => session.lines.filter((l) => l === 'quorvane: save stored').length > stored,
                        'the save being stored when the page was hidden');

    session.lines.length = 0;
    await session.page.reload();
    await session.waitForLine(/^quorvane: first frame shown/);
    await waitForScreen(session.page, (s) => shows(s, 'continue'), '"continue" on the title menu');
    await tap(session.page, session.cdp, 'continue');
    const again = await waitForScreen(session.page, systemShown, 'the system screen');
    expect(t.systemName(again) === t.systemName(system), `continued at ${t.systemName(again)}, not ${t.systemName(system)}`);
    const market = await t.goToMarket(session);
    expect(t.creditsLine(market) === credits, `"${t.creditsLine(market)}" after the reload, "${credits}" after the purchase`);
    expect(JSON.stringify(await t.holdOf(session)) === JSON.stringify(hold), 'the hold lost the purchase');
    await session.page.close();
  });

  await check('a save the browser\'s storage refuses is said once, and the game plays on', async () => {
    const session = await openGame(kLandscape);
    await tap(session.page, session.cdp, 'continue');
    await waitForScreen(session.page, systemShown, 'the system screen');
    await waitForScreen(session.page, () => session.lines.includes('quorvane: save stored'), 'the system screen\'s save stored');
    // IndexedDB refuses every write from now on, as when the site's storage is full.
    await session.page.evaluate(() => {
      IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    const refusals = () => session.lines.filter((l) => /Cannot keep the save in the browser's storage/.test(l)).length;
    const visit = async () => {
      const before = refusals();
      await t.goToMarket(session);
      await tap(session.page, session.cdp, 'system');  // the system screen saves
      await waitForScreen(session.page, (s) => shows(s, 'market') && refusals() > before, 'the refused save');
    };
    await visit();
    const told = await waitForScreen(session.page, (s) => shows(s, 'Not Saved'), 'the message that the game is not saved');
    expect(told.objects.some((o) => /storage for this site is full/.test(o.name)), 'the message does not say the storage is full');
    await tap(session.page, session.cdp, 'popup_button_close.png');
    await waitForScreen(session.page, (s) => !shows(s, 'Not Saved'), 'the message closed');
    await visit();
    await nextFrames(session.page, 10);
    expect(!shows(await shown(session.page), 'Not Saved'), 'the message came again');
    expect(shows(await shown(session.page), 'market'), 'the game does not play on');
    await session.page.close();
  });

  await check('a damaged stored save plays on from the one before, as on the desktop', async () => {
    const session = await openGame(kLandscape);
    await withSave(session);
    // The newest player file damaged in the browser's storage; the save before stays beside it.
    await session.page.evaluate(() => new Promise((resolve, reject) => {
      FS.writeFile('/libsdl/quorvane/quorvane/player.json', '{"generation": 1, "credits": ');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    session.lines.length = 0;
    await session.page.reload();
    await session.waitForLine(/^quorvane: first frame shown/);
    await waitForScreen(session.page, (s) => shows(s, 'continue'), '"continue" on the title menu');
    await tap(session.page, session.cdp, 'continue');
    const told = await waitForScreen(session.page, (s) => shows(s, 'Save Damaged'), 'the message naming the damaged file');
    expect(told.objects.some((o) => o.name.includes('player.json')), 'the message does not name player.json');
    expect(shows(told, 'market'), 'the game did not play on from the save before');
    // The system screen's save over the damaged one, stored whole before the page goes.
    await session.waitForLine(/^quorvane: save stored/);
    session.lines.length = 0;
    await session.page.reload();
    await session.waitForLine(/^quorvane: first frame shown/);
    await tap(session.page, session.cdp, 'continue');
    const after = await waitForScreen(session.page, systemShown, 'the system screen');
    expect(!shows(after, 'Save Damaged'), 'the save made after the damaged one is damaged too');
  });

  await check('one tab owns the save: a second is refused, and starts once the first is closed', async () => {
    const first = await openGame(kLandscape);
    const second = await openPage(t.browser(), kLandscape);
    track(second.page);
    await second.page.goto(url);
    await second.waitForLine(kRefusedTab);
    expect(await second.page.evaluate(() => !document.querySelector('script[src="quorvane.js"]')), 'the second tab loaded the game');
    if (t.shots) await second.page.screenshot({ path: path.join(t.shots, 'second_tab.png'), type: 'png' });
    await second.page.close();
    await first.page.close();
    const next = await openGame(kLandscape);
    expect(shows(next.title, 'new game'), 'the tab after the first closed did not start');
    await next.page.close();
  });
}
