// The start's path before main(): what the page and pre.js set up while the program still
// compiles. The save folder is read from IndexedDB and the title menu's files put in place before
// the program is compiled (the compile held back here until they are, or for at most a few
// seconds); and the title picture decoded by the browser's image decoder gives the same title menu
// as the canvas it replaced (taken away here before the page runs), without a canvas made.
import { openPage, readPng, shows, waitForScreen } from './harness.mjs';

const kHoldMs = 5000;
const kTitlePicture = '/assets/mainmenu.png';

// Holds the page's compile of the program until the save folder has been read and the title
// menu's files are in the file system, and keeps what was in place when it let the compile go.
function holdCompile(holdMs) {
  const compileStreaming = WebAssembly.compileStreaming;
  window.startPath = { placedBeforeCompile: null };
  const placed = () => {
    try {
      return Boolean(window.FS) && FS.analyzePath('/assets/mainmenu_button.png').exists &&
             FS.analyzePath('/assets/mainmenu.png').exists && FS.analyzePath('/libsdl').exists &&
             window.startPath.saveFolderRead === true;
    } catch (error) {
      return false;
    }
  };
  const open = indexedDB.open.bind(indexedDB);
  indexedDB.open = (name, version) => {
    const request = open(name, version);
    if (name === '/libsdl') {
      window.startPath.saveFolderRead = false;
      request.addEventListener('success', () => {
        const db = request.result;
        // Read once every store the save folder's reading uses has answered: its transaction ends.
        const transaction = db.transaction.bind(db);
        db.transaction = (...args) => {
          const t = transaction(...args);
          t.addEventListener('complete', () => { window.startPath.saveFolderRead = true; });
          return t;
        };
      });
    }
    return request;
  };
  WebAssembly.compileStreaming = (source) => {
    const started = Date.now();
    return new Promise((resolve) => {
      const wait = () => {
        if (placed() || Date.now() - started > holdMs) {
          window.startPath.placedBeforeCompile = placed();
          resolve(compileStreaming(source));
        } else {
          setTimeout(wait, 10);
        }
      };
      wait();
    });
  };
}

// The title menu's first frame, which pictures the program took from the browser, and how many
// canvases the page made for them.
async function titleMenu(browser, url, viewport, { imageDecoder }) {
  const session = await openPage(browser, viewport);
  await session.page.evaluateOnNewDocument((keepDecoder) => {
    if (!keepDecoder) window.ImageDecoder = undefined;
    const Canvas = window.OffscreenCanvas;
    window.canvasesMade = 0;
    window.OffscreenCanvas = function (width, height) { ++window.canvasesMade; return new Canvas(width, height); };
  }, imageDecoder);
  await session.page.goto(url);
  await session.waitForLine(/^quorvane: first frame shown/);
  await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
  const { used, canvases } = await session.page.evaluate(() => ({ used: pageDecodedPicturesUsed.slice(), canvases: window.canvasesMade }));
  const shot = readPng(await session.page.screenshot({ type: 'png' }));
  const errors = session.lines.filter((line) => line.startsWith('PAGE ERROR'));
  await session.page.close();
  return { used, canvases, shot, errors };
}

function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let differing = 0;
  for (let at = 0; at < a.pixels.length; at += 4) {
    if (a.pixels[at] !== b.pixels[at] || a.pixels[at + 1] !== b.pixels[at + 1] || a.pixels[at + 2] !== b.pixels[at + 2]) ++differing;
  }
  return differing;
}

export async function startPathChecks({ check, expect, browser, url, viewport }) {
  await check('start: the save read and the title menu\'s files placed while the program compiles', async () => {
    const session = await openPage(browser(), viewport);
    await session.page.evaluateOnNewDocument(holdCompile, kHoldMs);
    await session.page.goto(url);
    await session.waitForLine(/^quorvane: first frame shown/);
    await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
    const placed = await session.page.evaluate(() => window.startPath.placedBeforeCompile);
    const errors = session.lines.filter((line) => line.startsWith('PAGE ERROR'));
    await session.page.close();
    expect(errors.length === 0, `the page failed: ${errors.join(' | ')}`);
    expect(placed === true, 'the save folder and the title menu\'s files were not in place before the program was compiled');
  });

  await check('start: the title picture by the browser\'s image decoder and by a canvas, the same title menu', async () => {
    const byDecoder = await titleMenu(browser(), url, viewport, { imageDecoder: true });
    const byCanvas = await titleMenu(browser(), url, viewport, { imageDecoder: false });
    expect(byDecoder.errors.length === 0 && byCanvas.errors.length === 0, `the page failed: ${[...byDecoder.errors, ...byCanvas.errors]}`);
    expect(byDecoder.used.includes(kTitlePicture), `the program did not use the image decoder's pixels (it took ${byDecoder.used})`);
    expect(byCanvas.used.includes(kTitlePicture), `the program did not use the canvas's pixels (it took ${byCanvas.used})`);
    expect(byDecoder.canvases === 0, `the page made ${byDecoder.canvases} canvases though the image decoder was there`);
    expect(byCanvas.canvases === 1, `without the image decoder the page made ${byCanvas.canvases} canvases, not one`);
    const differing = differingPixels(byDecoder.shot, byCanvas.shot);
    expect(differing === 0, `${differing} pixels of the title menu differ between the two decodings`);
  });
}
