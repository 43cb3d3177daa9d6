// The title menu's picture decoded two ways: by the browser, which the page has do it off the main
// thread while the program starts, and by the program's own decoder, as in a browser without
// createImageBitmap (taken away here before the page runs). The title menu's first frame must be
// the same picture both ways, pixel for pixel; the browser's pixels must be the ones used where
// the browser can decode, and the program's where it cannot. run.mjs passes in its own pieces.
import { openPage, readPng, shows, waitForScreen } from './harness.mjs';

const kTitlePicture = '/assets/mainmenu.png';

// The title menu's first frame, and which pictures the program took from the browser's decoding.
async function titleMenu(browser, url, viewport, { browserDecodes }) {
  const session = await openPage(browser, viewport);
  if (!browserDecodes) await session.page.evaluateOnNewDocument(() => { window.createImageBitmap = undefined; });
  await session.page.goto(url);
  await session.waitForLine(/^quorvane: first frame shown/);
  await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
  const used = await session.page.evaluate(() => pageDecodedPicturesUsed.slice());
  const shot = readPng(await session.page.screenshot({ type: 'png' }));
  await session.page.close();
  return { used, shot };
}

function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let differing = 0;
  for (let at = 0; at < a.pixels.length; at += 4) {
    if (a.pixels[at] !== b.pixels[at] || a.pixels[at + 1] !== b.pixels[at + 1] || a.pixels[at + 2] !== b.pixels[at + 2]) ++differing;
  }
  return differing;
}

export async function pagePictureChecks({ check, expect, browser, url, viewport }) {
  await check('the title picture decoded by the browser and by the program: the same title menu', async () => {
    const byBrowser = await titleMenu(browser(), url, viewport, { browserDecodes: true });
    const byProgram = await titleMenu(browser(), url, viewport, { browserDecodes: false });
    expect(byBrowser.used.includes(kTitlePicture), `the program did not use the browser's pixels (it took ${byBrowser.used})`);
    expect(byProgram.used.length === 0, `without createImageBitmap the program still took ${byProgram.used}`);
    const differing = differingPixels(byBrowser.shot, byProgram.shot);
    expect(differing === 0, `${differing} pixels of the title menu differ between the two decodings`);
  });
}
