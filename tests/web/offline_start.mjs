// A second start on a phone, offline: after one visit the service worker keeps every file, so a
// start with the network gone and the CPU four times slower comes from its cache alone. Measured
// (with --budgets) as the page reopened in the running browser, three times, then once more after
// the browser itself was closed and started again on the same profile, as a phone does when it
// has put the browser away. Each start must be controlled by the worker, with no request for the
// game's files reaching the server.
import { openPage, serverRequests } from './harness.mjs';

const kPhoneCpu = 4;
const kLandscape = { width: 844, height: 390, deviceScaleFactor: 3 };
const kReopenings = 3;

// The page's network cut, and that of any worker already running.
async function cutNetwork(browser, cdp) {
  const conditions = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', conditions);
  for (const target of browser.targets().filter((t) => t.type() === 'service_worker')) {
    const worker = await target.createCDPSession();
    await worker.send('Network.enable');
    await worker.send('Network.emulateNetworkConditions', conditions);
    await worker.detach();
  }
}

// One start offline on a phone's CPU, to the title menu's first frame; its time from the
// navigation's start, and whether the service worker answered it.
async function startOffline(browser, url, expect) {
  const session = await openPage(browser, kLandscape);
  await cutNetwork(browser, session.cdp);
  await session.cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhoneCpu });
  await session.page.goto(url);
  const line = await session.waitForLine(/^quorvane: first frame shown/, 60000);
  const controlled = await session.page.evaluate(() => Boolean(navigator.serviceWorker.controller));
  await session.page.close();
  expect(controlled, 'the start offline was not answered by the service worker');
  return Number(/at (\d+) ms/.exec(line)[1]);
}

export async function offlineStartBudget({ check, expect, browser, startBrowser, server, url, budgets }) {
  await check('budgets: a second start offline on a phone\'s CPU, from the service worker', async () => {
    const visit = await openPage(browser(), kLandscape);
    await visit.page.goto(url);
    await visit.waitForLine(/^quorvane: playable offline/, 120000);
    await visit.page.close();

    const requests = serverRequests(server);
    try {
      const reopenedMs = [];
      for (let i = 0; i < kReopenings; ++i) reopenedMs.push(await startOffline(browser(), url, expect));
      await browser().close();
      await startBrowser();
      const afterRestartMs = await startOffline(browser(), url, expect);
      budgets.secondStartOffline = { cpuSlowdown: kPhoneCpu, reopenedMs, afterRestartMs };
      expect(requests.length === 0, `requests reached the server while offline: ${requests}`);
    } finally {
      requests.stop();
    }
  });
}
