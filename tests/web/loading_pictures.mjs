// The loading screen after "new game" reads its pictures one a frame in the browser (so WebGL's
// transfer buffer stays small, platform/image_preload.h): the loading picture must stay up while
// they are read, a frame each, and the game must then draw them as the desktop does: the parts of
// a new game's system screen that pictures alone draw, compared with the desktop build's
// screenshot, then again once the market has been shown and left (a picture the image cache let
// go in between is read again from its file).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { desktopShot, launchBrowser, openPage, readPng, shows, tap, waitForScreen } from './harness.mjs';

// As the title menu's comparison: WebGL's scaling to the phone's pixels leaves a small difference.
const kSystemTolerance = 6;

// Counts the page's frames while the game shows the loading picture, from now until it goes.
function countLoadingFrames(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let frames = 0, seen = false;
    const step = () => {
      const loading = UTF8ToString(Module._quorvane_shown()).includes('"loadingscreen.jpg"');
      if (loading) { seen = true; ++frames; } else if (seen) { resolve(frames); return; }
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }));
}

// Parts of the system screen that only pictures draw, in units (the texts wrap a little
// differently in the browser, and a new game's event line is drawn by chance): the text boxes'
// empty lower part, the name plate's left end, the market button's right end.
const kPictureParts = [
  { name: 'the text boxes', x: 30, y: 610, w: 780, h: 90 },
  { name: 'the name plate', x: 370, y: 10, w: 150, h: 85 },
  { name: 'the market button', x: 1130, y: 110, w: 100, h: 80 },
];

// The mean difference of each part, the desktop's shot (a pixel a unit) against the page's.
async function partDifferences(page, screen, reference) {
  const shot = readPng(await page.screenshot({ type: 'png' }));
  const ratio = await page.evaluate(() => devicePixelRatio);
  return kPictureParts.map((part) => {
    let total = 0;
    for (let y = part.y; y < part.y + part.h; ++y) {
      for (let x = part.x; x < part.x + part.w; ++x) {
        const sx = Math.floor((screen.left + (x + 0.5) * screen.scale) * ratio);
        const sy = Math.floor((screen.top + (y + 0.5) * screen.scale) * ratio);
        for (let k = 0; k < 3; ++k) {
          total += Math.abs(reference.pixels[(y * reference.width + x) * 4 + k] - shot.pixels[(sy * shot.width + sx) * 4 + k]);
        }
      }
    }
    return { name: part.name, difference: total / (part.w * part.h * 3) };
  });
}

async function expectAsOnTheDesktop(expect, page, screen, reference, when) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const parts = await partDifferences(page, screen, reference);
  for (const { name, difference } of parts) {
    expect(difference < kSystemTolerance, `${name} ${when}: mean difference ${difference.toFixed(2)} of 255 from the desktop's`);
  }
  return parts.map((p) => p.difference.toFixed(2)).join(', ');
}

// A browser of its own, with a fresh profile: "new game" on a title menu without a save.
export async function loadingPictureChecks({ check, expect, url, viewport, tapThroughDialogs, goToMarket, backToSystem,
                                             dialogShown }) {
  await check('the loading screen reads its pictures a frame each, then the game draws them as the desktop does', async () => {
    const reference = desktopShot('system_main_no_events');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-loading-profile-'));
    const browser = await launchBrowser(profile);
    try {
      const session = await openPage(browser, viewport);
      await session.page.goto(url);
      await session.waitForLine(/^quorvane: first frame shown/);
      await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
      await session.waitForLine(/^quorvane: the rest of the assets arrived/, 120000);
      const counted = countLoadingFrames(session.page);
      await tap(session.page, session.cdp, 'new game');
      const frames = await counted;
      expect(frames >= 32, `the loading picture stayed ${frames} frames, fewer than its 32 pictures`);
      await tapThroughDialogs(session);
      const isSystem = (s) => shows(s, 'market') && !dialogShown(s);
      let system = await waitForScreen(session.page, isSystem, 'the system screen');
      const first = await expectAsOnTheDesktop(expect, session.page, system, reference, 'after the loading');
      await goToMarket(session);
      await backToSystem(session);
      system = await waitForScreen(session.page, isSystem, 'the system screen again');
      const again = await expectAsOnTheDesktop(expect, session.page, system, reference, 'shown again');
      const errors = session.lines.filter((line) => /^ERROR: |PAGE ERROR/.test(line));
      expect(errors.length === 0, `errors:\n${errors.join('\n')}`);
      console.log(`     loading: ${frames} frames; the pictures' parts ${first} / ${again} from the desktop's`);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
}
