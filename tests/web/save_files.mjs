// The save folder in the browser's in-memory file system holding what no game writes under
// player.json: a directory, then a file over the 4 MB limit. "continue" must refuse it at once,
// go on from the save before it and say which file was damaged; a file (not a directory) is then
// replaced by the next save, which the page stores, so a reload continues without a complaint.
import { shows, tap, waitForScreen } from './harness.mjs';

const kSaveFolder = '/libsdl/quorvane/quorvane/';
const kDataFileSizeLimit = 4 * 1024 * 1024;

const namesFile = (screen, file) => screen.objects.some((o) => o.kind === 'text' && o.name.includes(file));
const onSystemScreen = (s) => shows(s, 'market') && !shows(s, 'ui_dialog.png');

// Puts `damage` (run in the page) in place of player.json, taps "continue" and waits for the
// system screen with the popup naming the file.
async function continueOverDamage(session, damage, what, expect) {
  await session.page.evaluate(damage, kSaveFolder + 'player.json', kDataFileSizeLimit);
  await tap(session.page, session.cdp, 'continue');
  const screen = await waitForScreen(session.page, (s) => onSystemScreen(s) && shows(s, 'Save Damaged'),
                                     `the system screen and "Save Damaged" over ${what}`);
  expect(namesFile(screen, 'player.json'), `the popup over ${what} does not name player.json`);
}

export async function damagedSaveFileChecks({ openGame, expect }) {
  let session = await openGame();
  await continueOverDamage(session, (file) => { FS.unlink(file); FS.mkdir(file); }, 'a directory', expect);
  await session.page.close();

  session = await openGame();
  await continueOverDamage(session, (file, limit) => FS.writeFile(file, new Uint8Array(limit + 1)),
                           'a file over the size limit', expect);
  await session.page.close();

  session = await openGame();
  await tap(session.page, session.cdp, 'continue');
  const screen = await waitForScreen(session.page, onSystemScreen, 'the system screen after the save that replaced it');
  expect(!shows(screen, 'Save Damaged'), 'the save after the damaged file did not replace it');
  const size = await session.page.evaluate((file) => FS.stat(file).size, kSaveFolder + 'player.json');
  expect(size < kDataFileSizeLimit, `player.json still holds ${size} bytes`);
  await session.page.close();
}
