// What the page lets go once the program has it: the title picture's pixels, which the browser
// decodes for the program (index.html, pre.js), are copied into the program's memory and must then
// be freed at once (their buffer detached), and the picture itself garbage, not kept for the page's
// life by the page's own promise (3.75 MiB of the renderer's private memory, which the memory
// budget counts). Every decoded picture is followed by a weak reference, set up before the page
// runs, and the JavaScript heap collected once the title menu shows. run.mjs passes in its own
// pieces.
import { openPage, shows, waitForScreen } from './harness.mjs';

const kTitlePicture = '/assets/mainmenu.png';

export async function pageMemoryChecks({ check, expect, browser, url, viewport }) {
  await check('the title picture\'s pixels decoded by the browser are let go once the program has taken them', async () => {
    const session = await openPage(browser(), viewport);
    await session.page.evaluateOnNewDocument(() => {
      window.decodedPixels = [];
      const read = OffscreenCanvasRenderingContext2D.prototype.getImageData;
      OffscreenCanvasRenderingContext2D.prototype.getImageData = function (...args) {
        const pixels = read.apply(this, args);
        window.decodedPixels.push(new WeakRef(pixels));
        return pixels;
      };
    });
    await session.page.goto(url);
    await session.waitForLine(/^quorvane: first frame shown/);
    await waitForScreen(session.page, (s) => shows(s, 'new game'), 'the title menu');
    const used = await session.page.evaluate(() => pageDecodedPicturesUsed.slice());
    expect(used.includes(kTitlePicture), `the program did not take the browser's pixels (it took ${used})`);
    // Let go at once, not at the next collection: the pixels' buffer is detached as they are taken.
    const kept = await session.page.evaluate(() => decodedPixels.map((pixels) => pixels.deref()).filter(Boolean)
      .map((pixels) => pixels.data.buffer.byteLength));
    expect(kept.every((bytes) => bytes === 0), `decoded pixels still holding their bytes before a collection: ${kept}`);
    await session.cdp.send('HeapProfiler.collectGarbage');
    const { decoded, held } = await session.page.evaluate(() => ({
      decoded: decodedPixels.length, held: decodedPixels.filter((pixels) => pixels.deref() !== undefined).length }));
    await session.page.close();
    expect(decoded === 1, `${decoded} pictures decoded by the browser, where the page decodes one`);
    expect(held === 0, `${held} of the ${decoded} pictures the browser decoded are still held by the page`);
  });
}
