// What each of the browser's features the game uses costs the page's renderer process: small bare
// pages, each adding one thing to an empty page, served beside build-web/ as the suite serves the
// game and opened in the same headless Chromium, one fresh browser a page. For each, the renderer's
// peak resident size (VmHWM, as the budget reads it) and what it holds: Chromium's program and
// data files (RssFile, by file), private (RssAnon) and shared with the GPU process (RssShmem).
// The game itself is measured on its title menu ("title", "titleRest": once the second package has
// arrived; "titleAgain": a second visit, served by the service worker) and after "new game" and
// the loading screen ("newGame"). A measuring tool, not a test: the pages run in turn, `--rounds N` times, alternating.
//   node tests/web/memory_probe.mjs [--rounds N] [--only NAME,NAME] [--timeline] [--smaps]
// --timeline prints every renderer's make-up every 50 ms beside the page's console lines; --smaps
// writes each run's pages by file to $TMPDIR/quorvane-probe.json. QUORVANE_PROBE_WEB names another
// build's folder than build-web/, QUORVANE_PROBE_FLAGS Chromium switches to add (see probe()).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchBrowser, pageRenderer, rendererPids, serve, shows, tap, waitForScreen } from './harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.QUORVANE_PROBE_WEB || path.join(root, 'build-web');  // another build to compare
const option = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : null; };

// A textured quad drawn for a few frames with WebGL 1 or 2, as SDL's renderer draws.
const kDraw = (kind) => `
  const canvas = document.createElement('canvas');
  canvas.width = 1280; canvas.height = 725; document.body.appendChild(canvas);
  const gl = canvas.getContext('${kind}', { antialias: false, depth: false, stencil: false });
  const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, 'attribute vec2 p; varying vec2 t; void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, 'precision mediump float; uniform sampler2D s; varying vec2 t; void main() { gl_FragColor = texture2D(s, t); }'));
  gl.linkProgram(program); gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(256 * 256 * 4).fill(128));
  let frames = 0;
  const frame = () => { gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); if (++frames < 30) requestAnimationFrame(frame); else done(); };
  requestAnimationFrame(frame);`;

// Sound started by a first touch, as the game's is: silence through a ScriptProcessorNode (SDL2's
// emscripten audio) or an AudioWorklet.
const kAudio = (node) => `
  addEventListener('touchend', async () => {
    const context = new AudioContext();
    ${node === 'script' ? `
    const processor = context.createScriptProcessor(1024, 0, 2);
    processor.onaudioprocess = (e) => { e.outputBuffer.getChannelData(0).fill(0); e.outputBuffer.getChannelData(1).fill(0); };
    processor.connect(context.destination);` : `
    const code = "registerProcessor('silence', class extends AudioWorkletProcessor { process() { return true; } });";
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    new AudioWorkletNode(context, 'silence', { outputChannelCount: [2] }).connect(context.destination);`}
    await context.resume();
    setTimeout(done, 1500);
  }, { once: true });
  ready();`;

const kSuiteArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required',
                    '--no-first-run', '--no-default-browser-check', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];

const kPages = {
  empty: `done();`,
  // A first touch and nothing else: the input path every page with touches runs.
  tap: `addEventListener('touchend', () => setTimeout(done, 500), { once: true }); ready();`,
  webgl1: kDraw('webgl'),
  webgl2: kDraw('webgl2'),
  audioScript: kAudio('script'),
  audioWorklet: kAudio('worklet'),
  // The game's program compiled as the page compiles it (streaming: Liftoff, then TurboFan for
  // the functions that run hot, which none do here), and instantiated with stand-in imports.
  wasmCompile: `
    const program = await WebAssembly.compileStreaming(fetch('quorvane.wasm'));
    const imports = {};
    for (const i of WebAssembly.Module.imports(program)) {
      imports[i.module] ??= {};
      imports[i.module][i.name] = i.kind === 'function' ? () => 0 : i.kind === 'memory' ? new WebAssembly.Memory({ initial: 512, maximum: 32768 })
                                                       : i.kind === 'table' ? new WebAssembly.Table({ initial: 4096, element: 'anyfunc' }) : 0;
    }
    await WebAssembly.instantiate(program, imports);
    done();`,
  wasmCompileOnly: `
    await WebAssembly.compileStreaming(fetch('quorvane.wasm'));
    done();`,
  // The second package as the page takes it: a blob read whole into a buffer, or the blob's
  // stream copied into a buffer of the package's size.
  packageBlobRead: `
    const blob = await (await fetch('quorvane-rest.data')).blob();
    window.kept = await blob.arrayBuffer();
    done();`,
  packageBlobStream: `
    const blob = await (await fetch('quorvane-rest.data')).blob();
    const bytes = new Uint8Array(blob.size);
    let at = 0;
    for (const reader = blob.stream().getReader(); ;) {
      const { value, done: end } = await reader.read();
      if (end) break;
      bytes.set(value, at);
      at += value.length;
    }
    window.kept = bytes.buffer;
    done();`,
  serviceWorker: `
    await navigator.serviceWorker.register('probe_sw.js');
    await navigator.serviceWorker.ready;
    done();`,
  indexedDB: `
    const open = indexedDB.open('probe', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onsuccess = () => {
      const t = open.result.transaction('files', 'readwrite');
      t.objectStore('files').put(new Uint8Array(20000), 'player.json');
      t.oncomplete = done;
    };`,
  webLocks: `navigator.locks.request('probe', () => { done(); return new Promise(() => {}); });`,
  fullscreen: `
    addEventListener('touchend', () => {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation.lock('landscape')).catch(() => {}).finally(() => setTimeout(done, 500));
    }, { once: true });
    ready();`,
  // The page's own text in the fonts its cover asks for (the program draws its text with FreeType).
  fonts: `
    document.body.innerHTML = '<p style="font-family: Play, \\'DejaVu Sans\\', sans-serif; font-size: 42px">QUORVANE Loading 100%</p>';
    requestAnimationFrame(() => requestAnimationFrame(done));`,
  // The picture the page decodes for the program (createImageBitmap, an OffscreenCanvas).
  pictureDecode: `
    const blob = await (await fetch('pictures/mainmenu.png')).blob();
    const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    context.getImageData(0, 0, canvas.width, canvas.height);
    done();`,
};

function page(script) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>probe</title></head><body style="margin:0;background:#000">
<script type="module">
const done = () => console.log('probe: done');
const ready = () => console.log('probe: ready');
${script}
</script></body></html>`;
}

// The folder served: the build's files linked, the bare pages and a service worker that caches
// nothing written beside them.
function servedFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-probe-'));
  for (const file of fs.existsSync(webDir) ? fs.readdirSync(webDir) : []) fs.symlinkSync(path.join(webDir, file), path.join(folder, file));
  for (const [name, script] of Object.entries(kPages)) fs.writeFileSync(path.join(folder, `probe_${name}.html`), page(script));
  fs.writeFileSync(path.join(folder, 'probe_sw.js'), "self.addEventListener('fetch', () => {});\n");
  return folder;
}

// Every renderer's peak, its make-up now, and its pages by file.
function measureAll(browser, wasmBytes) {
  const all = {};
  for (const pid of rendererPids(browser)) {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    const mib = (field) => Number(new RegExp(field + ':\\s+(\\d+)').exec(status)[1]) / 1024;
    const files = {};
    let file = null;
    for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
      const mapping = /^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \d+\s*(.*)$/.exec(line);
      if (mapping) {
        // The WebAssembly memory is the mapping of its exact size (the game's 32 MiB or more).
        const size = parseInt(mapping[2], 16) - parseInt(mapping[1], 16);
        file = mapping[3] || (size === wasmBytes ? '[wasm memory]' : '[anon]');
        continue;
      }
      const rss = /^Rss:\s+(\d+)/.exec(line);
      if (rss) files[file] = (files[file] || 0) + Number(rss[1]) / 1024;
    }
    all[pid] = { pid, peak: mib('VmHWM'), now: mib('VmRSS'), files: mib('RssFile'), private: mib('RssAnon'), shared: mib('RssShmem'), byFile: files };
  }
  return all;
}

async function probe(url, name) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-probe-profile-'));
  // QUORVANE_PROBE_FLAGS: Chromium switches added to the suite's, to tell what a part of the
  // browser costs (V8's tiers, say); the suite's own measure never has them.
  const extra = (process.env.QUORVANE_PROBE_FLAGS || '').split(' ').filter(Boolean);
  const browser = extra.length === 0 ? await launchBrowser(profile)
    : await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
                               args: [...kSuiteArgs, ...extra], protocolTimeout: 120000 });
  try {
    const tab = await browser.newPage();
    await tab.emulate({ viewport: { width: 844, height: 390, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
    const lines = [];
    const seen = (pattern) => new Promise((resolve, reject) => {
      const started = Date.now();
      const look = () => (lines.some((l) => pattern.test(l)) ? resolve()
        : Date.now() - started > 60000 ? reject(new Error(`${name}: no ${pattern}: ${lines.join(' | ')}`)) : setTimeout(look, 50));
      look();
    });
    // --timeline: the renderer's make-up every 50 ms, with the console's lines as they come.
    const started = Date.now();
    const timeline = [];
    const sampler = process.argv.includes('--timeline') && setInterval(() => {
      for (const pid of rendererPids(browser)) {
        try {
          const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
          const mib = (field) => (Number(new RegExp(field + ':\\s+(\\d+)').exec(status)[1]) / 1024).toFixed(0);
          timeline.push(`${Date.now() - started} ms pid ${pid} rss ${mib('VmRSS')} files ${mib('RssFile')} private ${mib('RssAnon')} shared ${mib('RssShmem')}`);
        } catch { /* gone */ }
      }
    }, 50);
    tab.on('console', (m) => { lines.push(m.text()); timeline.push(`${Date.now() - started} ms: ${m.text().slice(0, 80)}`); });
    tab.on('pageerror', (e) => lines.push('PAGE ERROR ' + e.message));
    const game = ['title', 'titleRest', 'newGame', 'titleAgain'].includes(name);
    if (name === 'titleAgain') {  // a second visit, from the service worker's cache, in a tab of its own
      const first = await browser.newPage();
      const firstLines = [];
      first.on('console', (m) => firstLines.push(m.text()));
      await first.goto(url);
      while (!firstLines.some((l) => /^quorvane: playable offline/.test(l))) await new Promise((resolve) => setTimeout(resolve, 50));
      await first.close();
    }
    await tab.goto(game ? url : `${url}probe_${name}.html`);
    if (game) {
      await seen(/^quorvane: first frame shown/);
      // The first touch, in the letter-box beside the title menu's buttons: the sound starts, full
      // screen is asked for.
      await tab.touchscreen.tap(20, 20);
      await seen(/^quorvane: playable offline/);
      if (name !== 'title') await seen(/^quorvane: the rest of the assets arrived/);
      if (name === 'newGame') {  // through the loading screen, which reads its 32 pictures, to the introduction
        await tap(tab, await tab.createCDPSession(), 'new game');
        await waitForScreen(tab, (screen) => shows(screen, 'ui_dialog.png') && !shows(screen, 'loadingscreen.jpg'), 'the introduction');
      }
    } else {
      await seen(/^probe: (ready|done)/);
      if (lines.includes('probe: ready')) await tab.touchscreen.tap(100, 100);
      await seen(/^probe: done/);
    }
    await new Promise((resolve) => setTimeout(resolve, 2000));
    if (sampler) {
      clearInterval(sampler);
      console.log(timeline.join('\n'));
    }
    const wasmBytes = await tab.evaluate(() => (typeof wasmMemory === 'object' ? wasmMemory.buffer.byteLength : -1));
    const all = measureAll(browser, wasmBytes);
    return all[await pageRenderer(browser, tab)];
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const folder = servedFolder();
const { server, url } = await serve(folder, () => {});
const names = option('--only') ? option('--only').split(',') : [...Object.keys(kPages), 'title', 'titleRest', 'newGame', 'titleAgain'];
const results = Object.fromEntries(names.map((n) => [n, []]));
for (let round = 0; round < Number(option('--rounds') || 1); ++round) {
  for (const name of names) {
    const m = await probe(url, name);
    results[name].push(m);
    const top = Object.entries(m.byFile).filter(([f]) => f !== '[anon]' && !f.endsWith('chromium')).sort((a, b) => b[1] - a[1]).slice(0, 4)
      .map(([f, v]) => `${path.basename(f)} ${v.toFixed(1)}`).join(', ');
    console.log(`${name.padEnd(14)} peak ${m.peak.toFixed(1)}  now ${m.now.toFixed(1)}  files ${m.files.toFixed(1)}  private ${m.private.toFixed(1)}  shared ${m.shared.toFixed(1)}  | ${top}`);
  }
}
if (process.argv.includes('--smaps')) fs.writeFileSync(path.join(os.tmpdir(), 'quorvane-probe.json'), JSON.stringify(results, null, 1));
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
console.log('\nmedians (MiB): name, peak, files, private, shared; range of the peak');
for (const [name, runs] of Object.entries(results)) {
  const peaks = runs.map((r) => r.peak);
  console.log(`${name.padEnd(14)} ${median(peaks).toFixed(1)}  ${median(runs.map((r) => r.files)).toFixed(1)}  ${median(runs.map((r) => r.private)).toFixed(1)}  ${median(runs.map((r) => r.shared)).toFixed(1)}   ${Math.min(...peaks).toFixed(1)}-${Math.max(...peaks).toFixed(1)}`);
}
server.close();
fs.rmSync(folder, { recursive: true, force: true });
