// The browser test: the web build in headless Chromium with a phone's screen and
// touch. It loads the page, taps to start, lets the level bot play the first level
// through the page's own frame loop, taps the win window's Continue, reloads, and checks that
// the saved progress came back from IndexedDB; screenshots are checked against the
// colours expected in known regions. Sound: the page's audio waits for the first touch
// (the browser's rule), then SDL's device plays the game's mix through it. Writes the
// screenshots and results.json (page load to first frame, frame times) to the output
// folder. Exit code 0 when all held.
//   node web/browser_test.mjs [--no-isolation] [site folder] [output folder]
// --no-isolation serves the page without the cross-origin isolation headers, for the
// build without threads (scripts/web --no-threads), whose play record is written on
// the main loop.
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const args = process.argv.slice(2);
const isolation = !args.includes('--no-isolation');
const [siteArg, outArg] = args.filter((a) => a !== '--no-isolation');
const site = path.resolve(siteArg || path.join(here, '..', 'build', 'web', 'site'));
const out = path.resolve(outArg || path.join(here, '..', 'build', 'web', 'browser-test'));
// A common Android phone, in CSS pixels.
const PHONE = { width: 412, height: 915, scale: 1 };

const failures = [];
const results = { screen: PHONE };
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// Mean colour of a region given in fractions of the screen.
function meanColour(shot, [x0, y0, x1, y1]) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.floor(y0 * shot.height); y < Math.ceil(y1 * shot.height); y++)
    for (let x = Math.floor(x0 * shot.width); x < Math.ceil(x1 * shot.width); x++) {
      const i = (y * shot.width + x) * 4;
      for (let c = 0; c < 3; c++) sum[c] += shot.pixels[i + c];
      n++;
    }
  return sum.map((s) => Math.round(s / n));
}

// Each region's mean colour must be within `tolerance` (per channel) of what is expected.
function checkColours(shot, name, regions, tolerance = 40) {
  for (const { what, box, rgb } of regions) {
    const got = meanColour(shot, box);
    const off = Math.max(...got.map((v, i) => Math.abs(v - rgb[i])));
    check(off <= tolerance, `${name}: ${what} is rgb(${got}) (expected about rgb(${rgb}))`);
  }
}

async function save(browser, name) {
  const shot = await browser.screenshot();
  fs.writeFileSync(path.join(out, `${name}.png`), shot.png);
  return shot;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const state = (b) => b.evaluate('Module.palvo.drive({ cmd: "state" })');
const audioState = (b) => b.evaluate('(() => { const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : "none"; })()');

// Counts what SDL's audio node hands to the page's output: buffers, and the loudest sample.
const LISTEN = `(() => {
  const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
  if (!node) return false;
  const mix = node.onaudioprocess;
  window.palvoHeard = { buffers: 0, peak: 0 };
  node.onaudioprocess = (e) => {
    mix(e);
    window.palvoHeard.buffers++;
    for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
      for (const v of e.outputBuffer.getChannelData(c)) window.palvoHeard.peak = Math.max(window.palvoHeard.peak, Math.abs(v));
  };
  return true;
})()`;

// The play record on /data (the writer job, on a thread or on the main loop), as text.
const RECORDED = `(() => {
  let text = '';
  for (const f of FS.readdir('/data')) if (f.startsWith('analytics.db')) text += new TextDecoder('latin1').decode(FS.readFile('/data/' + f));
  // A row's text follows its event's ('finish' then the level); the schema has 'finish').
  return (text.match(/finish(?!')/g) || []).length;
})()`;

// The page is up and the game waits on its main screen for the start tap.
async function openGame(browser, what) {
  const first = await browser.waitFor('window.palvoFirstFrame || (window.palvoError && { error: window.palvoError })', 60,
    `the first frame (${what})`);
  if (first.error) throw new Error(`the page says: ${first.error}`);
  await browser.waitFor('(() => { const s = Module.palvo.drive({ cmd: "state" });' +
    ' return s.scene === "main_scene" && s.gameOver && s.level >= 1; })()', 60, `the main screen (${what})`);
  await sleep(1000);  // the level's start step, and the tap-to-start prompt on screen
  // A fresh install opens the daily rewards window over the main screen: closed as a
  // player who skips it does (through the drive, so no touch reaches the page before the
  // audio check). Later loads show it only while the reward is still due; a press on its
  // hidden button is refused and changes nothing.
  const closed = await browser.evaluate(
    'Module.palvo.drive({ cmd: "press", path: "GuiCanvas/RewardsWindows/DailyWindow/Panel/Close" })');
  if (closed && closed.ok !== false && !closed.error) await sleep(1000);  // its hide animation
  return first;
}

fs.mkdirSync(out, { recursive: true });
if (!fs.existsSync(path.join(site, 'palvo.wasm'))) {
  console.error(`browser test: ${site} has no palvo.wasm; build the web edition first (scripts/web)`);
  process.exit(2);
}
const server = await serve(site, 0, '127.0.0.1', { isolation });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch(PHONE);
const pageErrors = [];
browser.on((m) => {
  if (m.method === 'Runtime.exceptionThrown') pageErrors.push(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text);
  if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') pageErrors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
});

try {
  const started = Date.now();
  await browser.navigate(url);
  results.firstLoad = await openGame(browser, 'first load');
  if (isolation) check(await browser.evaluate('self.crossOriginIsolated === true'), 'the page is cross-origin isolated (threads)');
  else check(await browser.evaluate('self.crossOriginIsolated === false'), 'the page runs without cross-origin isolation (no threads)');
  // Nothing plays before the player has touched the page; SDL's device is open and waits.
  const opened = (await browser.evaluate('Module.palvo.drive({ cmd: "log" })')).lines
    .find((l) => l.text.includes("audio: playing through 'emscripten'"));
  check(!!opened, `SDL's audio device is open${opened ? ` (${opened.text})` : ''}`);
  const held = await audioState(browser);
  check(held === 'suspended', `before a touch the page's audio waits (AudioContext ${held})`);
  check(await browser.evaluate(LISTEN), "SDL's audio node feeds the page's audio output");
  const canvas = await browser.evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height, Module.canvas.width, Module.canvas.height]; })()');
  check(canvas[0] === PHONE.width && canvas[1] === PHONE.height, `the canvas fills the screen (${canvas[0]}x${canvas[1]} CSS px, ${canvas[2]}x${canvas[3]} drawn)`);

  const main = await save(browser, 'main');
  checkColours(main, 'main screen', [
    { what: 'the grass left of the road', box: [0.03, 0.55, 0.2, 0.7], rgb: [124, 186, 66] },
    { what: 'the road below the character', box: [0.42, 0.78, 0.58, 0.83], rgb: [166, 124, 90] },
    { what: "the character's shirt", box: [0.475, 0.572, 0.525, 0.592], rgb: [190, 65, 45] },
    { what: 'the wall behind the prompt', box: [0.2, 0.22, 0.3, 0.25], rgb: [150, 150, 150] },
  ]);
  const before = await state(browser);

  // The start tap, by touch, in the middle of the screen.
  await browser.tap(PHONE.width / 2, PHONE.height / 2);
  const playing = await browser.waitFor('(() => { const s = Module.palvo.drive({ cmd: "state" }); return !s.gameOver && s; })()', 10,
    'the level to start after the tap').catch(() => null);
  check(!!playing, 'a tap on the screen starts the level');
  if (!playing) throw new Error('the level did not start');
  const running = await browser.waitFor('Module.SDL2.audioContext.state === "running"', 5,
    'the audio to start after the touch').catch(() => false);
  check(running, `the touch lets the audio play (AudioContext ${await audioState(browser)})`);

  // The bot steers with a finger on the joystick, in real time, frame by frame.
  await browser.evaluate('Module.palvo.bot(true)');
  await sleep(700);
  const play = await save(browser, 'play');
  checkColours(play, 'play', [
    { what: 'the grass right of the road', box: [0.75, 0.6, 0.95, 0.7], rgb: [124, 186, 66] },
    { what: 'the road in front', box: [0.3, 0.85, 0.45, 0.95], rgb: [160, 122, 88] },
  ]);
  const playStart = Date.now();
  const ended = await browser.waitFor('(() => { const s = Module.palvo.drive({ cmd: "state" }); return s.gameOver && s; })()', 120,
    'the level to end').catch(() => null);
  await browser.evaluate('Module.palvo.bot(false)');
  check(!!ended, `the bot played the level to its end (${((Date.now() - playStart) / 1000).toFixed(1)} s)`);
  if (!ended) throw new Error('the level did not end');
  results.level = { seconds: (Date.now() - playStart) / 1000, coinsCollected: ended.coinsCollected };
  // The level-end window; its plain way on (Continue), tapped by touch once it has settled.
  let button = null;
  for (const until = Date.now() + 20000; Date.now() < until;) {
    const a = await browser.evaluate('Module.palvo.plainButton()');
    await sleep(400);
    const b = await browser.evaluate('Module.palvo.plainButton()');
    if (a && b && a[0] === b[0] && a[1] === b[1]) { button = b; break; }
  }
  check(!!button, `the level-end window offers its way on${button ? ` at (${button.map(Math.round)})` : ''}`);
  const end = await save(browser, 'end');
  if (!button) throw new Error('no level-end window');
  checkColours(end, 'win window', [
    { what: 'the Continue button (left of its label)', box: [0.23, 0.53, 0.3, 0.57], rgb: [76, 175, 80] },
    { what: 'the level behind the dimmed backdrop', box: [0.05, 0.62, 0.25, 0.7], rgb: [34, 49, 34] },
  ], 30);
  await browser.tap(button[0], button[1]);
  const next = await browser.waitFor(`(() => { const s = Module.palvo.drive({ cmd: "state" });` +
    ` return s.level === ${before.level + 1} && s.gameOver && s; })()`, 20, 'the next level after the tap on the window').catch(() => null);
  check(!!next, 'a tap on the window goes on to the next level');
  if (!next) throw new Error('the next level did not come');
  // The reward reaches the wallet when its coins have flown to the counter.
  const want = before.coins + ended.coinsCollected;
  const banked = await browser.waitFor(`(() => { const s = Module.palvo.drive({ cmd: "state" });` +
    ` return s.coins === ${want} && s; })()`, 10, 'the reward in the wallet').catch(() => state(browser));
  check(banked.coins === want, `${ended.coinsCollected} coins banked: ${banked.coins}`);
  check(ended.coinsCollected > 0, 'the level gave coins');
  const heard = await browser.evaluate('window.palvoHeard');
  results.audio = heard;
  check(heard.buffers > 0 && heard.peak > 0.01,
    `the level's sounds reached the page's audio output (${heard.buffers} buffers, peak ${heard.peak.toFixed(3)})`);
  const recorded = await browser.waitFor(RECORDED, 10, 'the play record on /data').catch(() => 0);
  check(recorded > 0, `the level's end is in the play record on /data (written ${isolation ? 'on the worker thread' : 'on the main loop'})`);

  // Written to IndexedDB, then the reload: the same progress must come back.
  check(await browser.evaluate('Module.palvo.settled()'), 'the saved progress reached IndexedDB');
  const copies = await browser.evaluate('Module.palvoStorage.copies');
  check(copies > 0, `the progress was copied to IndexedDB (${copies} copies)`);
  await browser.reload();
  results.reload = await openGame(browser, 'after the reload');
  const after = await state(browser);
  check(after.level === banked.level, `after the reload the level is ${after.level} (expected ${banked.level})`);
  check(after.coins === banked.coins, `after the reload the coins are ${after.coins} (expected ${banked.coins})`);

  // Frame times on the main screen, while nothing but the page runs.
  await browser.evaluate('Module.palvo.frameStats()');
  await sleep(3000);
  results.frames = await browser.evaluate('Module.palvo.frameStats()');
  const fps = 1000 / results.frames.intervalMs;
  results.frames.fps = Math.round(fps * 10) / 10;
  console.log(`frames: ${results.frames.sampled} in 3 s, ${results.frames.workMs.toFixed(1)} ms of work each, one every ` +
    `${results.frames.intervalMs.toFixed(1)} ms (${fps.toFixed(1)} fps)`);
  check(results.frames.sampled > 10, 'the page keeps drawing frames');
  check(!(await browser.evaluate('window.palvoPackages')).includes('palvo-cjk.js'), 'an English page does without the CJK font package');

  // A Japanese browser: the page fetches the CJK font's package before the program starts,
  // and the Japanese texts find their glyphs in it.
  await browser.send('Emulation.setLocaleOverride', { locale: 'ja-JP' });
  await browser.send('Network.setUserAgentOverride', { userAgent: await browser.evaluate('navigator.userAgent'), acceptLanguage: 'ja-JP,ja' });
  await browser.reload();
  await openGame(browser, 'in Japanese');
  check((await browser.evaluate('window.palvoPackages')).includes('palvo-cjk.js'), 'a Japanese page fetches the CJK font package');
  const jaLog = (await browser.evaluate('Module.palvo.drive({ cmd: "log" })')).lines.map((l) => l.text);
  check(jaLog.some((t) => t.includes('Device lang -> Japanese')), 'the game speaks Japanese');
  const missing = jaLog.filter((t) => t.includes("drawn as '?'"));
  check(missing.length === 0, `every Japanese text has its glyphs${missing.length ? `: ${missing[0]}` : ''}`);
  await save(browser, 'main-ja');
  results.seconds = (Date.now() - started) / 1000;
} catch (e) {
  check(false, e.message);
} finally {
  for (const e of pageErrors) console.log(`page error: ${e}`);
  check(pageErrors.length === 0, 'no errors in the page');
  fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
  await browser.close();
  server.close();
}
console.log(failures.length ? `browser test: ${failures.length} check(s) failed` : 'browser test: all checks held');
process.exit(failures.length ? 1 : 0);
