// Touch zones in the browser: at a phone held sideways (844 by 390 CSS pixels, 0.54 of a pixel a
// unit) a real touch 2 CSS pixels outside a small control's drawn edge works it, and one beside a
// market row's button, on the row, opens the row. run.mjs passes in its own pieces.
import { centre, find, shows, tap, tapAt, waitForScreen } from './harness.mjs';

const kOutsidePixels = 2;  // before touch zones, 1.5 pixels outside the close cross did nothing
const kPrompt = 'Please select an upgrade to view details...';

// A point kOutsidePixels CSS pixels beyond one side of an object's drawn area.
function beside(screen, o, side) {
  const units = kOutsidePixels / screen.scale;
  return { left: { x: o.x - units, y: o.y + o.h / 2 }, right: { x: o.x + o.w + units, y: o.y + o.h / 2 },
           above: { x: o.x + o.w / 2, y: o.y - units } }[side];
}

const topMost = (objects) => [...objects].sort((a, b) => a.y - b.y || a.x - b.x)[0];

export async function touchZoneChecks({ check, expect, openGame, tapThroughDialogs, viewport }) {
  await check('touches just outside small controls work them at a phone held sideways', async () => {
    const session = await openGame(viewport);
    const { page, cdp } = session;
    const dialogShown = (s) => shows(s, 'ui_dialog.png');
    // Opens an area from the system screen, past its lines, until `ready` shows.
    const enter = async (button, ready) => {
      await tap(page, cdp, button);
      const screen = await waitForScreen(page, (s) => ready(s) || dialogShown(s), `the ${button} screen`);
      if (dialogShown(screen)) await tapThroughDialogs(session);
      return waitForScreen(page, (s) => ready(s) && !dialogShown(s), `the ${button} screen`);
    };
    const backToSystem = async () => {
      await tap(page, cdp, 'system');
      return waitForScreen(page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');
    };
    await tap(page, cdp, 'new game');
    // Over the earlier tests' save the game asks first; its own "new game" is the front-most.
    const asked = await waitForScreen(page, (s) => dialogShown(s) || shows(s, 'cancel'), 'the introduction');
    if (shows(asked, 'cancel')) await tap(page, cdp, 'new game');
    await tapThroughDialogs(session);
    await waitForScreen(page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen');

    // The market: beside the first row's "buy", on the row, the good's description opens; its
    // close cross closes it.
    let screen = await enter('market', (s) => find(s, 'ui_buysell_button.png').length > 0);
    await tapAt(cdp, screen, beside(screen, topMost(find(screen, 'ui_buysell_button.png')), 'left'));
    screen = await waitForScreen(page, (s) => shows(s, 'popup_info.png'), 'the description of the row tapped beside its button');
    expect(!shows(screen, 'popup_combat.png'), 'the buy popup opened: the button took a touch on its row');
    await tapAt(cdp, screen, beside(screen, find(screen, 'popup_button_close.png')[0], 'right'));
    await waitForScreen(page, (s) => !shows(s, 'popup_info.png'), 'the description closed by a touch beside its cross');
    await backToSystem();

    // The tech center: beside the first box, it is selected and its details shown.
    screen = await enter('tech', (s) => shows(s, kPrompt));
    const boxes = screen.objects.filter((o) => o.name.startsWith('ui_upgrades_button'));
    await tapAt(cdp, screen, beside(screen, topMost(boxes), 'left'));
    await waitForScreen(page, (s) => !shows(s, kPrompt), 'the details of the box tapped beside');
    await backToSystem();

    // The galaxy map, once the ship screen has been seen too: beside the marker nearest Sol's,
    // "jump" offers that system; above "back", the map closes.
    await enter('ship', (s) => shows(s, 'Ship Management'));
    await backToSystem();
    screen = await enter('travel', (s) => shows(s, 'back'));
    const markers = screen.objects.filter((o) => o.name.startsWith('location_'));
    const sol = find(screen, 'Sol')[0];
    const distance = (o) => Math.hypot(centre(o).x - sol.x, centre(o).y - (sol.y + sol.h / 2));
    const [, neighbour] = [...markers].sort((a, b) => distance(a) - distance(b));  // the first is Sol's own
    await tapAt(cdp, screen, beside(screen, neighbour, 'left'));
    screen = await waitForScreen(page, (s) => shows(s, 'jump'), 'the system tapped beside its marker offered for a jump');
    const back = find(screen, 'back')[0];
    const backButton = find(screen, 'ui_buysell_button.png').find((o) => o.x <= back.x && o.x + o.w >= back.x + back.w);
    await tapAt(cdp, screen, beside(screen, backButton, 'above'));
    await waitForScreen(page, (s) => shows(s, 'market') && !dialogShown(s), 'the system screen after a touch above "back"');
    await page.close();
  });
}
