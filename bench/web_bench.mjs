// The web edition beside the desktop build, from the same run:
//   start to first frame   desktop: launch to palvo's "first frame on screen" line;
//                          page: navigation to the first frame drawn (and the part of it
//                          inside the program, from main)
//   frame                  desktop: median start-to-start of the run's second half;
//                          page: mean work inside a frame and mean start-to-start over
//                          5 s on the main screen (the browser's animation frames)
//   download               palvo.wasm, palvo.data, palvo.js, the worker and the page,
//                          raw, gzip -9 and brotli (goal: under 8 MB compressed), and the
//                          CJK font's package that only Chinese and Japanese pages fetch
// Both draw the main scene with its interface: the desktop in a 540 x 960 window on
// llvmpipe (under xvfb-run when there is no display), the page at 412 x 915 on
// Chromium's SwiftShader. The machine is shared: read the ratios, not the figures.
//   node bench/web_bench.mjs [--release build/release] [--site build/web/site] [--runs 3]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser } from '../web/chromium.mjs';
import { serve } from '../web/serve.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : def;
};
const release = path.resolve(arg('--release', path.join(root, 'build', 'release')));
const site = path.resolve(arg('--site', path.join(root, 'build', 'web', 'site')));
const runs = Number(arg('--runs', 3));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function desktopRun() {
  return new Promise((resolve, reject) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'palvo-bench-'));
    const program = [path.join(release, 'palvo'), '--frames', '300', '--data-dir', data];
    const cmd = process.env.DISPLAY ? program : ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24', ...program];
    const started = process.hrtime.bigint();
    const p = spawn(cmd[0], cmd.slice(1), { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '', firstMs = null;
    p.stderr.on('data', (d) => {
      err += d;
      if (firstMs === null && /first frame on screen/.test(err)) firstMs = Number(process.hrtime.bigint() - started) / 1e6;
    });
    p.on('exit', (code) => {
      fs.rmSync(data, { recursive: true, force: true });
      const m = /median ([\d.]+) ms, p99 ([\d.]+) ms/.exec(err);
      if (code !== 0 || firstMs === null || !m) return reject(new Error(`desktop run failed (${code}): ${err.slice(-500)}`));
      resolve({ firstFrameMs: firstMs, frameMs: Number(m[1]), frameP99Ms: Number(m[2]) });
    });
  });
}

async function pageRun(url) {
  const b = await Browser.launch({ width: 412, height: 915, scale: 1 });
  try {
    await b.navigate(url);
    const first = await b.waitFor('window.palvoFirstFrame || (window.palvoError && { error: window.palvoError })', 60, 'the first frame');
    if (first.error) throw new Error(first.error);
    await sleep(2000);  // past the preloader, on the main screen
    await b.evaluate('Module.palvo.frameStats()');
    await sleep(5000);
    const f = await b.evaluate('Module.palvo.frameStats()');
    return { firstFrameMs: first.pageMs, inProgramMs: first.programMs, workMs: f.workMs, frameMs: f.intervalMs };
  } finally {
    await b.close();
  }
}

// What every page downloads, and the CJK font's package a Chinese or Japanese page adds.
function sizes(files) {
  const total = { raw: 0, gzip: 0, brotli: 0 };
  const rows = files.filter((f) => fs.existsSync(path.join(site, f))).map((f) => {
    const bytes = fs.readFileSync(path.join(site, f));
    const row = {
      file: f, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
    for (const k of Object.keys(total)) total[k] += row[k];
    return row;
  });
  return { rows, total };
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`web bench: ${runs} runs each; load average ${os.loadavg().map((x) => x.toFixed(1)).join(' / ')} on ${os.cpus().length} cores`);
const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const desktop = [], page = [];
for (let i = 0; i < runs; i++) {
  desktop.push(await desktopRun());
  page.push(await pageRun(url));
}
server.close();
const med = (list, key) => median(list.map((r) => r[key]));
const result = {
  desktop: { firstFrameMs: med(desktop, 'firstFrameMs'), frameMs: med(desktop, 'frameMs'), frameP99Ms: med(desktop, 'frameP99Ms') },
  page: { firstFrameMs: med(page, 'firstFrameMs'), inProgramMs: med(page, 'inProgramMs'), workMs: med(page, 'workMs'), frameMs: med(page, 'frameMs') },
  download: sizes(['palvo.wasm', 'palvo.data', 'palvo.js', 'palvo.worker.js', 'index.html']),
  cjkPackage: sizes(['palvo-cjk.data', 'palvo-cjk.js']),
};
const r = result;
console.log(`start to first frame   desktop ${r.desktop.firstFrameMs.toFixed(0)} ms   page ${r.page.firstFrameMs.toFixed(0)} ms ` +
  `(of which ${r.page.inProgramMs.toFixed(0)} ms after main)`);
console.log(`frame                  desktop ${r.desktop.frameMs.toFixed(2)} ms (p99 ${r.desktop.frameP99Ms.toFixed(2)})   page ` +
  `${r.page.frameMs.toFixed(2)} ms (${(1000 / r.page.frameMs).toFixed(1)} fps; ${r.page.workMs.toFixed(2)} ms of work)`);
for (const row of r.download.rows)
  console.log(`download  ${row.file.padEnd(16)} ${mb(row.raw).padStart(9)} raw  ${mb(row.gzip).padStart(9)} gzip  ${mb(row.brotli).padStart(9)} brotli`);
const t = r.download.total;
console.log(`download  ${'all'.padEnd(16)} ${mb(t.raw).padStart(9)} raw  ${mb(t.gzip).padStart(9)} gzip  ${mb(t.brotli).padStart(9)} brotli` +
  `   (goal: under 8 MB compressed: ${t.gzip < 8e6 ? 'met' : 'NOT met'})`);
const c = r.cjkPackage.total;
const withCjk = t.gzip + c.gzip;
console.log(`download  ${'+ CJK font'.padEnd(16)} ${mb(c.raw).padStart(9)} raw  ${mb(c.gzip).padStart(9)} gzip  ${mb(c.brotli).padStart(9)} brotli` +
  `   (Chinese and Japanese pages only; with it ${mb(withCjk)} gzip: ${withCjk < 8e6 ? 'met' : 'NOT met'})`);
const outFile = path.join(root, 'build', 'web', 'bench.json');
fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, JSON.stringify({ desktop, page, ...result }, null, 2) + '\n');
