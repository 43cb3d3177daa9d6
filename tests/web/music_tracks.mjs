// The music's path in the browser: each track is a file of its own (music/<file>), fetched when the
// game is to play it and let go once another plays. Checks, on a copy of the build's files served
// at an origin of its own, that a track change in play fetches the next track and leaves only it
// in the page's file system; that after one visit, offline, the title music and the soundtrack
// play from the service worker's copy with no request reaching the server; and that a track whose
// fetch fails (an error answer, a connection that fails) leaves the game silent for it and
// playing on, and the next track is fetched anew.
import { openPage, serve, serverRequests, setOffline, shows, tap, waitForScreen } from './harness.mjs';

const music = async (page) => JSON.parse(await page.evaluate(() => UTF8ToString(Module._quorvane_music())));
// The tracks' files in the page's file system, each named by its fetch: "<id>-<file>".
const heldTracks = (page) => page.evaluate(() => (FS.analyzePath('/music').exists ? FS.readdir('/music') : [])
  .filter((name) => !name.startsWith('.')).map((name) => name.replace(/^\d+-/, '')));
// The page's own fetches of tracks, in order (Resource Timing), each with the router's source.
const trackFetches = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .filter((entry) => new URL(entry.name).pathname.includes('/music/'))
  .map((entry) => new URL(entry.name).pathname.replace(/.*\/music\//, '')));
const nextFrames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), count);
const errorLines = (lines) => lines.filter((line) => /^ERROR: |PAGE ERROR/.test(line));
const systemShown = (s) => shows(s, 'market') && !shows(s, 'ui_dialog.png');

async function waitForMusic(page, file, what, timeoutMs = 30000) {
  const started = Date.now();
  while (await music(page) !== file) {
    if (Date.now() - started > timeoutMs) throw new Error(`${what}: the music is "${await music(page)}", not ${file}`);
    await nextFrames(page, 5);
  }
}

// The track's files answered by `answer(request)` in the page (the DevTools protocol's Fetch
// domain): 'fail' a connection that fails, a number an HTTP error of that status, else the network.
async function interceptTracks(cdp, answer) {
  cdp.on('Fetch.requestPaused', (event) => {
    const how = answer(event.request.url);
    if (how === 'fail') cdp.send('Fetch.failRequest', { requestId: event.requestId, errorReason: 'ConnectionFailed' });
    else if (how) cdp.send('Fetch.fulfillRequest', { requestId: event.requestId, responseCode: how, body: '' });
    else cdp.send('Fetch.continueRequest', { requestId: event.requestId });
  });
  await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*/music/*', requestStage: 'Request' }] });
}

export async function musicTrackChecks({ check, expect, browser, webDir, viewport, tapThroughDialogs }) {
  const { server, url } = await serve(webDir, () => {});
  const requests = serverRequests(server);

  async function start(session) {
    await session.page.goto(url);
    await session.waitForLine(/^quorvane: first frame shown/);
    return waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
  }

  try {
    await check('a track change in play fetches the next track and lets the one before go', async () => {
      const session = await openPage(browser(), viewport);
      const { page, cdp, lines } = session;
      try {
        await start(session);
        await waitForMusic(page, 'music_SpheresAndStars.ogg', 'the title menu');
        expect(JSON.stringify(await heldTracks(page)) === '["music_SpheresAndStars.ogg"]', `held: ${await heldTracks(page)}`);
        await tap(page, cdp, 'new game');
        await tapThroughDialogs(session);
        await waitForScreen(page, systemShown, 'the system screen');
        await waitForMusic(page, 'music_AutoPilot.ogg', 'the game');
        expect(JSON.stringify(await heldTracks(page)) === '["music_AutoPilot.ogg"]', `held in the game: ${await heldTracks(page)}`);

        // The first track's bytes (pre.js's musicTracks), kept here to see them freed at once.
        await page.evaluate(() => { window.firstTrackBytes = Object.values(musicTracks).map((track) => track.bytes); });
        expect(await page.evaluate(() => Module._quorvane_music_skip_to_end(1)) === 0, 'the track could not be moved to its end');
        await waitForMusic(page, 'music_CropTop.ogg', 'after the first track\'s end');
        expect(JSON.stringify(await heldTracks(page)) === '["music_CropTop.ogg"]', `held after the change: ${await heldTracks(page)}`);
        const firstBytes = await page.evaluate(() => firstTrackBytes.map((bytes) => bytes.buffer.byteLength));
        expect(firstBytes.length === 1 && firstBytes[0] === 0, `the first track's bytes still held: ${firstBytes}`);
        const fetched = await trackFetches(page);
        expect(JSON.stringify(fetched) === JSON.stringify(['music_SpheresAndStars.ogg', 'music_AutoPilot.ogg', 'music_CropTop.ogg']),
               `the page fetched ${fetched}`);
        expect(errorLines(lines).length === 0, `errors:\n${errorLines(lines).join('\n')}`);
        await session.waitForLine(/^quorvane: save stored/);
        await session.waitForLine(/^quorvane: playable offline/);
      } finally {
        await page.close();
      }
    });

    await check('offline after one visit, the music plays from the service worker\'s copy', async () => {
      const session = await openPage(browser(), viewport);
      await setOffline(browser(), session, true);
      requests.length = 0;
      try {
        const title = await start(session);
        await waitForMusic(session.page, 'music_SpheresAndStars.ogg', 'the title menu offline');
        expect(shows(title, 'continue'), 'no "continue" offline');
        await tap(session.page, session.cdp, 'continue');
        await waitForScreen(session.page, systemShown, 'the system screen offline');
        await waitForMusic(session.page, 'music_AutoPilot.ogg', 'the game offline');
        expect(!requests.length, `requests reached the server while offline: ${requests}`);
        expect(!session.lines.some((l) => /could not be fetched/.test(l)), 'a track was not fetched offline');
      } finally {
        await setOffline(browser(), session, false);
        await session.page.close();
      }
    });

    for (const [how, answer] of [['an error answer (HTTP 503)', 503], ['a connection that fails', 'fail']]) {
      await check(`a track whose fetch meets ${how} leaves the game silent and playing on; the next track comes`, async () => {
        const context = await browser().createBrowserContext();  // no service worker, no cache
        try {
          const opener = { newPage: () => context.newPage(), userAgent: () => browser().userAgent() };
          const session = await openPage(opener, viewport);
          const { page, cdp, lines } = session;
          let failing = true;
          await interceptTracks(cdp, () => (failing ? answer : null));
          await start(session);
          await session.waitForLine(/^quorvane: the music music_SpheresAndStars\.ogg could not be fetched/);
          await nextFrames(page, 30);
          expect(await music(page) === '', `the music "${await music(page)}" plays`);
          expect(!(await heldTracks(page)).length, `held after the failure: ${await heldTracks(page)}`);
          const title = await waitForScreen(page, (s) => shows(s, 'new game'), 'the title menu after the failure');
          expect(!shows(title, 'popup_info.png'), 'a message over the title menu');

          failing = false;
          await tap(page, cdp, 'new game');
          await tapThroughDialogs(session);
          await waitForScreen(page, systemShown, 'the system screen');
          await waitForMusic(page, 'music_AutoPilot.ogg', 'the game after the failed track');
          expect(errorLines(lines).length === 0, `errors:\n${errorLines(lines).join('\n')}`);
          expect(await page.evaluate(() => !document.getElementById('cover').classList.contains('failed')),
                 'the page shows its failure message');
        } finally {
          await context.close();
        }
      });
    }
  } finally {
    server.close();
  }
}
