// The browser build's end-to-end test: the page in headless chromium as a phone held sideways
// (844x390 CSS pixels at 3 device pixels each, touch only), from a first visit to a won level and
// back after a reload. Usage (the page served already, tools/web/serve.sh):
//   node --experimental-websocket tools/web/browser-test.mjs URL OUT-DIR
// It checks, in order: the splash and the menu draw (screenshots of many colours); sound is
// suspended until the first touch and runs after it; a portrait viewport shows the "turn your
// phone" picture; taps get past the first visit's pages; a tap on Play reaches the level
// selection; the bot (--autoplay in the query string) wins level 1; a share goes to the
// browser's share sheet or the clipboard; the win is in the browser's storage; after a reload a
// second tab is turned away and level 2 can be started. Prints the timings it measured and writes the
// screenshots to OUT-DIR. Exits 0 when every check held, 1 at the first that did not.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { distinctColours, openBrowser, screenshot, sleep, tapAt, typeText } from './cdp.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: browser-test.mjs URL OUT-DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const kWidth = 844, kHeight = 390, kPixelRatio = 3;
// A screen the game drew, not a blank or the loading text: far more colours than this.
const kMinColours = 100;
// After a scene loads, the time its page takes to build itself up before a tap (ms).
const kSettleMs = 1500;
const kSceneTimeoutMs = Number(process.env.BR_BROWSER_TIMEOUT_MS ?? 60000);
// The level is played in real time, as slowly as the machine draws it.
const kLevelTimeoutMs = Number(process.env.BR_BROWSER_LEVEL_TIMEOUT_MS ?? 240000);

// Where the first visit's buttons are, as fractions of the viewport (the layout scales with the
// screen; measured on this shape).
const at = {
  guest: [0.5, 0.777],          // the agreement: "Continue as guest"
  takeBonus: [0.5, 0.767],      // the welcome bonus: take it
  bonusOkay: [0.5, 0.74],       // and OK
  nameField: [0.5, 0.482],      // "Tap here and type your name"
  doctorOkay: [0.59, 0.795],    // the doctor's introduction: "Let's go!"
  closeAdvert: [0.765, 0.128],   // the house advert over the menu: its close button
  play: [0.5, 0.462],
  bonusLater: [0.5, 0.75],      // the daily bonus over the level selection: "Later"
  level1: [0.26, 0.387],
  level2: [0.38, 0.387],
  closeInterstitial: [0.963, 0.086],  // the advert a second into the gun shop: its close button
  selectGun: [0.5, 0.872],
  share: [0.104, 0.538],        // the level complete screen's Share
};

const session = await openBrowser({
  width: kWidth, height: kHeight,
  // As on a phone, sound waits for the player.
  flags: ['--autoplay-policy=document-user-activation-required'],
});
const { send, evaluate, onConsole } = session;

const scenes = [];  // {name, at} in the order loaded, for this navigation
let waiters = [];
let firstFrameAt;
const lines = [];  // every console line of the page
onConsole((text, timestamp) => {
  lines.push(text);
  if (process.env.BR_BROWSER_VERBOSE) console.log(`page: ${text}`);
  if (firstFrameAt === undefined && text.includes('first frame presented')) firstFrameAt = timestamp;
  const found = text.match(/scene:: loaded (\S+)/);
  if (!found) return;
  scenes.push({ name: found[1], at: timestamp });
  waiters = waiters.filter((w) => (w.name === found[1] ? (w.resolve(true), false) : true));
});
// Resolves true once `name` loads after `since` scene loads, false after `ms`.
function sceneLoads(name, ms = kSceneTimeoutMs, since = scenes.length) {
  if (scenes.slice(since).some((s) => s.name === name)) return Promise.resolve(true);
  return new Promise((resolve) => {
    const w = { name, resolve };
    waiters.push(w);
    setTimeout(() => { waiters = waiters.filter((x) => x !== w); resolve(false); }, ms);
  });
}

let checks = 0;
async function fail(what) {
  console.error(`browser-test: FAILED: ${what}`);
  writeFileSync(join(outDir, 'failed.png'), await screenshot(send));
  console.error(`browser-test: the page as it was: ${join(outDir, 'failed.png')}; scenes: ` +
                scenes.map((s) => s.name).join(' '));
  await session.close();
  process.exit(1);
}
async function check(ok, what) {
  if (!ok) await fail(what);
  ++checks;
  console.log(`browser-test: ok: ${what}`);
}
async function tap([fx, fy], what) {
  console.log(`browser-test: tap ${what}`);
  await tapAt(send, Math.round(fx * kWidth), Math.round(fy * kHeight));
}
async function picture(name) {
  const png = await screenshot(send);
  writeFileSync(join(outDir, `${name}.png`), png);
  return distinctColours(png);
}
async function pressEnter() {
  const key = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };
  await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
  await send('Input.dispatchKeyEvent', { type: 'char', text: '\r', ...key });
  await send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}
const landscape = { width: kWidth, height: kHeight, deviceScaleFactor: kPixelRatio, mobile: true,
                    screenOrientation: { type: 'landscapePrimary', angle: 90 } };
const portrait = { width: kHeight, height: kWidth, deviceScaleFactor: kPixelRatio, mobile: true,
                   screenOrientation: { type: 'portraitPrimary', angle: 0 } };
const audioStates = () => evaluate(
  'typeof pageAudio === "object" ? pageAudio.contexts.map((c) => c.state) : null');
// The level count as the browser's storage holds it, read apart from the game.
const storedLevels = () => evaluate(`new Promise((resolve) => {
  const open = indexedDB.open('bottle-range');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    let found = null;
    const cursor = open.result.transaction('prefs').objectStore('prefs').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) {
        open.result.close();
        resolve(found);
        return;
      }
      if (c.key[1] === 'levels' && c.value.type === 'int') found = c.value.value;
      c.continue();
    };
    cursor.onerror = () => resolve(null);
  };
})`);

await send('Emulation.setDeviceMetricsOverride', landscape);
await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
await send('Emulation.setEmitTouchEventsForMouse', { enabled: true, configuration: 'mobile' });
const page = `${url}${url.includes('?') ? '&' : '?'}--autoplay&--verbose`;
await send('Page.navigate', { url: page });
const origin = await (async () => {
  for (;;) {
    const o = await evaluate('location.href.startsWith("http") ? performance.timeOrigin : 0');
    if (o) return o;
    await sleep(20);
  }
})();

// A first visit: the splash, with the agreement and the welcome bonus over it.
await check(await sceneLoads('Splash'), 'the splash loads');
console.log(`browser-test: splash loaded ${Math.round(scenes.at(-1).at - origin)} ms after ` +
            'navigation');
await sleep(kSettleMs);
const splashColours = await picture('splash');
await check(splashColours >= kMinColours, `the splash draws (${splashColours} colours)`);
const canvas = await evaluate('(() => { const c = document.getElementById("canvas"); ' +
                              'return [c.width, c.height, c.clientWidth, c.clientHeight]; })()');
await check(canvas.join() === [kWidth * kPixelRatio, kHeight * kPixelRatio, kWidth, kHeight].join(),
            `the canvas fills the page at the pixel ratio (${canvas.join(', ')})`);
const before = await audioStates();
await check(Array.isArray(before) && before.length > 0 && before.every((s) => s === 'suspended'),
            `sound waits for the player (${JSON.stringify(before)})`);

await send('Emulation.setDeviceMetricsOverride', portrait);
await sleep(500);
const turnShown = await evaluate('getComputedStyle(document.getElementById("turn")).display');
await picture('portrait');
await check(turnShown === 'flex', 'held upright, the page asks to turn the phone');
await send('Emulation.setDeviceMetricsOverride', landscape);
await sleep(500);
await check(await evaluate('getComputedStyle(document.getElementById("turn")).display') === 'none',
            'held sideways, the game shows');

const toMenu = scenes.length;
await tap(at.guest, 'continue as guest');
await sleep(1000);
const after = await audioStates();
await check(after.every((s) => s === 'running'), `the first touch starts the sound (${after})`);
await tap(at.takeBonus, 'take the welcome bonus');
await sleep(1000);
await tap(at.bonusOkay, 'OK');
await check(await sceneLoads('MenuScene_New', kSceneTimeoutMs, toMenu), 'the menu loads');
if (firstFrameAt !== undefined) {
  console.log(`browser-test: first frame ${Math.round(firstFrameAt - origin)} ms after navigation`);
}
await sleep(kSettleMs);
await tap(at.nameField, 'the name field');
await sleep(300);
await typeText(send, 'Ada');
await pressEnter();
await sleep(1000);
await picture('doctor');
await tap(at.doctorOkay, "the doctor's OK");
// The house advert comes up over the menu a second after it, its close button three later.
await sleep(4500);
await picture('menu-advert');
await tap(at.closeAdvert, "the advert's close button");
await sleep(kSettleMs);
const menuColours = await picture('menu');
await check(menuColours >= kMinColours, `the menu draws (${menuColours} colours)`);

const toSelection = scenes.length;
await tap(at.play, 'Play');
await check(await sceneLoads('LevelSelection_New', 10000, toSelection),
            'a touch on Play reaches the level selection');
await sleep(kSettleMs);
await picture('daily-bonus');
await tap(at.bonusLater, 'later, for the daily bonus');
await sleep(1000);
await picture('level-selection');
const toLevel = scenes.length;
await tap(at.level1, 'level 1');
await check(await sceneLoads('GunSelection_New', 10000, toLevel), 'level 1 leads to the gun shop');
// The gun shop's advert comes a second in and can be closed two seconds later.
await sleep(3500);
await picture('gun-shop-advert');
await tap(at.closeInterstitial, "the advert's close button");
await sleep(1000);
await tap(at.selectGun, 'Select');
await check(await sceneLoads('GamePlay', kSceneTimeoutMs, toLevel), 'the level loads');
const framesRun = () => evaluate('Browser.mainLoop.currentFrameNumber');
const levelStart = Date.now();
const levelFrames = await framesRun();
await check(await sceneLoads('LevelComplete_New', kLevelTimeoutMs, toLevel),
            'the bot wins level 1');
const levelSeconds = (Date.now() - levelStart) / 1000;
console.log(`browser-test: level 1 won in ${levelSeconds.toFixed(1)} s, at ` +
            `${((await framesRun() - levelFrames) / levelSeconds).toFixed(1)} frames a second`);
await sleep(kSettleMs);
await picture('level-complete');
// A page has no system share sheet; the browser's own, or else the clipboard, takes the share.
await tap(at.share, 'Share');
await sleep(1000);
await picture('shared');
const handedOn = lines.find((l) => /shell:: .*(share sheet|clipboard)/.test(l));
await check(lines.some((l) => l.includes('shell:: share')) && handedOn !== undefined,
            `a share is handed on in the page (${handedOn})`);

// A win is only safe once the browser has it on disk: wait for that before the reload.
let levels = null;
for (let i = 0; i < 50 && levels !== 2; ++i) {
  levels = await storedLevels();
  if (levels !== 2) await sleep(200);
}
await check(levels === 2, `the browser's storage holds level count 2 (${levels})`);

const reloaded = scenes.length;
await send('Page.reload', {});
await check(await sceneLoads('MenuScene_New', kSceneTimeoutMs, reloaded),
            'after a reload the splash goes straight to the menu');
const reloadOrigin = await evaluate('performance.timeOrigin');
console.log(`browser-test: a returning player's menu loaded ` +
            `${Math.round(scenes.at(-1).at - reloadOrigin)} ms after navigation`);
// A second tab of the game, while this one holds the store: turned away, the store untouched.
const second = await session.openTab();
const secondLines = [];
second.onConsole((text) => secondLines.push(text));
let dialog = '';
second.onEvent((method, params) => {
  if (method !== 'Page.javascriptDialogOpening') return;
  dialog = params.message;
  second.send('Page.handleJavaScriptDialog', { accept: true });
});
await second.send('Page.navigate', { url: page });
for (let i = 0; i < 150 && !secondLines.some((l) => l.includes('already running')); ++i) {
  await sleep(200);
}
const turnedAway = secondLines.find((l) => l.includes('already running'));
await check(turnedAway !== undefined &&
            !secondLines.some((l) => l.includes('scene:: loaded')),
            `a second tab is turned away (${turnedAway}${dialog ? `; told: ${dialog}` : ''})`);
await second.closeTab();
await check(await storedLevels() === 2, 'and the store is as it was');

// The house advert, once a run.
await sleep(4500);
await tap(at.closeAdvert, "the advert's close button");
await sleep(kSettleMs);
await tap(at.play, 'Play');
await check(await sceneLoads('LevelSelection_New', 10000, reloaded), 'the level selection again');
await sleep(kSettleMs);
// The daily bonus, not taken, is offered again (else the tap lands on nothing).
await tap(at.bonusLater, 'later, for the daily bonus');
await sleep(1000);
await picture('level-selection-after-reload');
const toSecond = scenes.length;
await tap(at.level2, 'level 2');
await check(await sceneLoads('GunSelection_New', 10000, toSecond),
            'after the reload level 2 is open: the level count is still 2');

console.log(`browser-test: all ${checks} checks held`);
await session.close();
process.exit(0);
