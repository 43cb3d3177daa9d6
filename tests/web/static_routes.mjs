// The service worker's static routes (InstallEvent.addRoutes, where the browser has them): after
// one visit the browser itself serves the game's files from the worker's cache, without starting
// the worker's script. Checked on a copy of the build served at an origin of its own, so that a
// second build can take its place: offline, every file of a start comes by the route and
// "continue" plays; a new build is fetched in the background while a page plays on untouched,
// and is the one the next start opens, with the old build's cache gone.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openPage, serve, serverRequests, setOffline, shows, tap, waitForScreen } from './harness.mjs';

const kSecondBuild = '<meta name="quorvane-test-build" content="second">';

// Where each file of the page so far came from: the navigation and every resource of the page's
// origin, with the source the worker's router took (Resource Timing's workerFinalSourceType).
const sourcesOfFiles = (page) => page.evaluate(() =>
  [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .filter((entry) => new URL(entry.name).origin === location.origin)
    .map((entry) => ({ file: new URL(entry.name).pathname, source: entry.workerFinalSourceType })));

const cacheNames = (page) => page.evaluate(() => caches.keys());
const secondBuildShown = (page) => page.evaluate(() => Boolean(document.querySelector('meta[name="quorvane-test-build"]')));

// The copy's worker made anew, as scripts/web.sh makes it for another build: another version,
// and a page that differs.
function makeSecondBuild(dir) {
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>', kSecondBuild + '\n<title>'));
  const worker = path.join(dir, 'sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  const version = /const kVersion = '([0-9a-f]+)'/.exec(text)[1];
  const next = [...version].reverse().join('');
  fs.writeFileSync(worker, text.replace(`const kVersion = '${version}'`, `const kVersion = '${next}'`));
  return next;
}

// Waits until the registration has a new build installed and waiting beside the one in charge.
const newBuildWaiting = (page) => page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => {
  registration.update();
  return new Promise((resolve) => {
    const check = () => { if (registration.waiting) resolve(); else setTimeout(check, 50); };
    check();
  });
}));

export async function staticRouteChecks({ check, expect, browser, webDir, viewport, tapThroughDialogs }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-routes-'));
  fs.cpSync(webDir, dir, { recursive: true });
  const { server, url } = await serve(dir, () => {});
  const requests = serverRequests(server);
  const systemShown = (s) => shows(s, 'market') && !shows(s, 'ui_dialog.png');

  async function start(offline) {
    const session = await openPage(browser(), viewport);
    if (offline) await setOffline(browser(), session, true);
    await session.page.goto(url);
    await session.waitForLine(/^quorvane: first frame shown/);
    session.title = await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
    return session;
  }

  try {
    await check('with the worker\'s static routes, a second start offline comes from its cache and "continue" plays', async () => {
      const visit = await start(false);
      await tap(visit.page, visit.cdp, 'new game');
      await tapThroughDialogs(visit);
      await waitForScreen(visit.page, systemShown, 'the system screen');
      await visit.waitForLine(/^quorvane: save stored/);
      await visit.waitForLine(/^quorvane: playable offline/);
      await visit.page.close();

      requests.length = 0;
      const session = await start(true);
      try {
        const sources = await sourcesOfFiles(session.page);
        expect(sources.length >= 6, `only ${sources.length} files timed`);
        const elsewhere = sources.filter((s) => s.source !== 'cache');
        expect(!elsewhere.length, `files not served by the route from the cache: ${JSON.stringify(elsewhere)}`);
        expect(shows(session.title, 'continue'), 'no "continue" offline');
        await tap(session.page, session.cdp, 'continue');
        await waitForScreen(session.page, systemShown, 'the system screen offline');
        expect(!requests.length, `requests reached the server while offline: ${requests}`);
      } finally {
        await setOffline(browser(), session, false);
        await session.page.close();
      }
    });

    await check('a new build comes in the background, leaves the page being played alone, and is the next start\'s', async () => {
      const session = await start(false);
      const before = await cacheNames(session.page);
      await session.page.evaluate(() => { window.quorvaneTestPage = 'first'; });
      const version = makeSecondBuild(dir);
      await newBuildWaiting(session.page);
      expect(await session.page.evaluate(() => window.quorvaneTestPage === 'first'), 'the page was reloaded under the player');
      expect(!(await secondBuildShown(session.page)), 'the page being played changed build');
      const during = await cacheNames(session.page);
      expect(before.length === 1 && during.length === 2 && during.includes(before[0]),
             `caches ${before} before the new build, ${during} while it waits`);
      await tap(session.page, session.cdp, 'continue');
      await waitForScreen(session.page, systemShown, 'the system screen with the new build waiting');
      await session.page.close();

      const next = await start(true);
      try {
        expect(await secondBuildShown(next.page), 'the start after the new build came still opened the old one');
        const after = await cacheNames(next.page);
        expect(JSON.stringify(after) === JSON.stringify(['quorvane-' + version]), `caches ${after} after the new build took over`);
        const elsewhere = (await sourcesOfFiles(next.page)).filter((s) => s.source !== 'cache');
        expect(!elsewhere.length, `files of the new build not served by its route: ${JSON.stringify(elsewhere)}`);
      } finally {
        await setOffline(browser(), next, false);
        await next.page.close();
      }
    });
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
