// The save folder in the browser's in-memory file system holding what no game writes under
// player.json: a file over the 4 MB limit, then a directory. "continue" must refuse it at once,
// go on from the save before it and say which file was damaged. The oversized file is replaced by
// the next save; the directory stays (a save never replaces one) until the test removes it.
import { shows, tap, waitForScreen } from './harness.mjs';

const kPlayerFile = '/libsdl/quorvane/quorvane/player.json';
const kDataFileSizeLimit = 4 * 1024 * 1024;

const namesFile = (screen, file) => screen.objects.some((o) => o.kind === 'text' && o.name.includes(file));
const onSystemScreen = (s) => shows(s, 'market') && !shows(s, 'ui_dialog.png');

// Puts `damage` (run in the page) in place of player.json, taps "continue" and waits for the
// system screen with the popup naming the file.
async function continueOverDamage(session, damage, what, expect) {
  await session.page.evaluate(damage, kPlayerFile, kDataFileSizeLimit);
  await tap(session.page, session.cdp, 'continue');
  const screen = await waitForScreen(session.page, (s) => onSystemScreen(s) && shows(s, 'Save Damaged'),
                                     `the system screen and "Save Damaged" over ${what}`);
  expect(namesFile(screen, 'player.json'), `the popup over ${what} does not name player.json`);
}

export async function damagedSaveFileChecks({ openGame, expect }) {
  let session = await openGame();
  await continueOverDamage(session, (file, limit) => FS.writeFile(file, new Uint8Array(limit + 1)),
                           'a file over the size limit', expect);
  const size = await session.page.evaluate((file) => FS.stat(file).size, kPlayerFile);
  expect(size < kDataFileSizeLimit, `the save after it left player.json at ${size} bytes`);
  await session.page.close();

  session = await openGame();
  await continueOverDamage(session, (file) => { FS.unlink(file); FS.mkdir(file); }, 'a directory', expect);
  // The directory is someone's: the test takes it away and stores the folder as a save would, and
  // waits until no copy is queued or running. A "save stored" line alone could be that of the copy
  // the system screen's save started before the directory went, with the folder still holding it.
  await session.page.evaluate((file) => new Promise((resolve) => {
    FS.rmdir(file);
    flushSaveFolder();
    const settled = () => !saveCopy.queued && !saveCopy.running && !saveCopy.again;
    const poll = () => (settled() ? resolve() : setTimeout(poll, 10));
    poll();
  }), kPlayerFile);
  await session.page.close();

  session = await openGame();
  await tap(session.page, session.cdp, 'continue');
  const screen = await waitForScreen(session.page, onSystemScreen, 'the system screen once the directory is gone');
  expect(!shows(screen, 'Save Damaged'), 'the save before the directory was not kept whole');
  await session.page.close();
}
