// A second start offline on a phone's CPU, traced (a measuring tool, not a test): after one visit
// that waited for the service worker, the page is reopened offline with the CPU slowed 4x and
// Chromium's trace taken to the title menu's first frame. Prints, for each start, when the page's
// main thread reached each step (from the navigation's start), when each file was asked for and
// came, how busy the main thread was, and what filled it.
//
//   node tests/web/trace_start.mjs [--starts N] [--keep DIR] [--profile] [--plain]
// --keep DIR keeps each trace (trace-N.json, for Chromium's performance panel) and with --profile
// a CPU profile beside it (trace-N.cpuprofile; a build linked with --profiling-funcs names the
// program's functions in it); --plain measures the first frames alone, with no trace.
// Environment: QUORVANE_WEB (default build-web).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, openPage, serve, setOffline } from './harness.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const webDir = path.resolve(root, process.env.QUORVANE_WEB || 'build-web');
const option = (name, fallback) => { const at = process.argv.indexOf(name); return at > 0 ? process.argv[at + 1] : fallback; };
const starts = Number(option('--starts', 3));
const keep = option('--keep', null);
const profileCpu = process.argv.includes('--profile');
const plain = process.argv.includes('--plain');
const kPhoneCpu = 4;
const kLandscape = { width: 844, height: 390, deviceScaleFactor: 3 };
const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'v8.wasm',
  'disabled-by-default-v8.wasm.detailed', 'disabled-by-default-v8.compile', 'blink.user_timing', 'loading', 'toplevel'];

// The page's main thread: the renderer's main thread that asked for the program.
function pageMainThread(events) {
  const pids = new Set(events.filter((e) => e.name === 'ResourceSendRequest' && e.args?.data?.url?.endsWith('quorvane.wasm')).map((e) => e.pid));
  return events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain' && pids.has(e.pid));
}

function breakDown(events, firstFrameMs) {
  const main = pageMainThread(events);
  const on = (e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X';
  const t0 = events.find((e) => e.name === 'navigationStart' && e.pid === main.pid && e.args?.data?.isLoadingMainFrame).ts;
  const ms = (ts) => Math.round((ts - t0) / 1000);
  const end = t0 + firstFrameMs * 1000;
  const ofMain = events.filter((e) => on(e) && e.ts >= t0 && e.ts < end).sort((a, b) => a.ts - b.ts);
  const first = (test) => ofMain.find(test);
  const span = (e) => (e ? `${ms(e.ts)} to ${ms(e.ts + e.dur)} ms` : '-');
  const lines = [
    `  the page's script: ${span(first((e) => e.name === 'EvaluateScript' && !e.args?.data?.url?.endsWith('.js')))}`,
    `  quorvane.js run: ${span(first((e) => e.name === 'EvaluateScript' && e.args?.data?.url?.endsWith('quorvane.js')))}`,
    `  the program's compile finished: ${span(first((e) => e.name === 'wasm.FinishStreaming'))}`,
    `  instantiated: ${span(first((e) => e.name === 'wasm.AsyncInstantiate'))}`,
    `  main(): ${span(first((e) => e.name === 'TimerFire' && e.dur > 50000))}`,
    `  the first frame: ${span(first((e) => e.name === 'FireAnimationFrame' && e.dur > 20000))}`,
  ];
  const lazy = ofMain.filter((e) => e.name === 'wasm.CompileLazy');
  lines.push(`  functions compiled when first called: ${lazy.length}, ${Math.round(lazy.reduce((a, e) => a + e.dur, 0) / 1000)} ms`);
  const asked = new Map();
  for (const e of events) {
    const d = e.args?.data;
    if (e.name === 'ResourceSendRequest' && d) asked.set(d.requestId, { file: new URL(d.url).pathname, at: e.ts });
    if (e.name === 'ResourceFinish' && d && asked.has(d.requestId)) asked.get(d.requestId).done = e.ts;
  }
  for (const f of asked.values()) if (f.at < end) lines.push(`  file ${f.file}: asked at ${ms(f.at)} ms, in at ${f.done ? ms(f.done) : '-'} ms`);
  const tasks = ofMain.filter((e) => e.name === 'RunTask');
  const busy = tasks.reduce((a, t) => a + Math.min(t.ts + t.dur, end) - t.ts, 0);
  lines.push(`  the main thread busy ${Math.round(busy / 1000)} of ${firstFrameMs} ms; the most of it:`);
  const byName = new Map();
  for (const e of ofMain) if (!e.name.includes('RunTask')) byName.set(e.name, (byName.get(e.name) || 0) + e.dur);
  for (const [name, dur] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 20)) lines.push(`    ${(dur / 1000).toFixed(0).padStart(5)} ms  ${name}`);
  return lines.join('\n');
}

const dir = keep || fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-trace-'));
fs.mkdirSync(dir, { recursive: true });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-trace-profile-'));
const { server, url } = await serve(webDir, () => {});
const browser = await launchBrowser(profile);
const visit = await openPage(browser, kLandscape);
await visit.page.goto(url);
await visit.waitForLine(/^quorvane: playable offline/, 120000);
await visit.page.close();

for (let i = 0; i < starts; ++i) {
  const session = await openPage(browser, kLandscape);
  await setOffline(browser, session, true);
  await session.cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhoneCpu });
  const file = path.join(dir, `trace-${i}.json`);
  if (!plain) await session.page.tracing.start({ path: file, categories: kCategories });
  if (profileCpu) {
    await session.cdp.send('Profiler.enable');
    await session.cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await session.cdp.send('Profiler.start');
  }
  await session.page.goto(url);
  const line = await session.waitForLine(/^quorvane: first frame shown/, 60000);
  const firstFrameMs = Number(/at (\d+) ms/.exec(line)[1]);
  if (profileCpu) {
    const { profile: cpu } = await session.cdp.send('Profiler.stop');
    fs.writeFileSync(file.replace('.json', '.cpuprofile'), JSON.stringify(cpu));
  }
  if (!plain) await session.page.tracing.stop();
  await session.page.close();
  console.log(`start ${i + 1}: first frame at ${firstFrameMs} ms`);
  if (!plain) console.log(breakDown(JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents, firstFrameMs));
}
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
if (!keep) fs.rmSync(dir, { recursive: true, force: true });
