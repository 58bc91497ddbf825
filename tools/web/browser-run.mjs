// Opens the page in headless chromium, waits until a scene has drawn its first frames, prints
// how long that and the first frame took from navigation and saves a screenshot. The page must be
// served already (tools/web/serve.sh); the URL's query is the game's command line
// (index.html?--scene&MenuScene_New). Usage:
//   node --experimental-websocket tools/web/browser-run.mjs URL SCENE OUT.png [WIDTHxHEIGHT]
//        [ON-SCENE@X,Y | ON-SCENE*X,Y | ON-SCENE#TEXT ...]
// The ON-SCENE@X,Y clicks go in order, each once ON-SCENE has loaded and the page has settled
// after the previous one: to get past the pages on the way (a first run's consent and welcome).
// ON-SCENE*X,Y taps there with a finger instead; ON-SCENE#TEXT types TEXT, as key presses.
// Exits 1 when the scene does not come up within a minute. Only the DevTools protocol is used,
// over the WebSocket that Node.js has built in.
import { writeFileSync } from 'node:fs';
import { clickAt, openBrowser, screenshot, sleep, tapAt, typeText } from './cdp.mjs';

const [url, scene, out, shape = '1280x576', ...clickArgs] = process.argv.slice(2);
const clicks = clickArgs.map((c) => {
  if (c.includes('#')) {
    const at = c.indexOf('#');
    return { on: c.slice(0, at), text: c.slice(at + 1) };
  }
  const touch = c.includes('*');
  const [on, at] = c.split(touch ? '*' : '@');
  const [x, y] = at.split(',').map(Number);
  return { on, x, y, touch };
});
if (!url || !scene || !out) {
  console.error('usage: browser-run.mjs URL SCENE OUT.png [WIDTHxHEIGHT]');
  process.exit(2);
}
const [width, height] = shape.split('x').map(Number);
const kTimeoutMs = Number(process.env.BR_BROWSER_TIMEOUT_MS ?? 60000);
// Frames after the scene loads before the picture, so its entrance has started drawing.
const kSettleMs = 1500;
// A phone's screen has several pixels to the CSS pixel (BR_BROWSER_DPR=3).
const kPixelRatio = Number(process.env.BR_BROWSER_DPR ?? 1);

const { send, onConsole, close } = await openBrowser({ width, height });
function finish(code) {
  close().then(() => process.exit(code));
}
setTimeout(async () => {
  // How far the page got: the frames the browser ran for the game.
  const frames = await send('Runtime.evaluate', {
    expression: 'typeof Browser === "object" ? Browser.mainLoop.currentFrameNumber : -1',
    returnByValue: true,
  });
  console.error(`browser-run: "${scene}" did not load within a minute ` +
                `(${frames.result.value} frames run)`);
  writeFileSync(out, await screenshot(send));
  finish(1);
}, kTimeoutMs);

let firstFrameAt;
const loaded = new Promise((resolve) => {
  onConsole((text, timestamp) => {
    console.log(`page: ${text}`);
    if (firstFrameAt === undefined && text.includes('first frame presented')) {
      firstFrameAt = timestamp;
    }
    const found = text.match(/scene:: loaded (\S+)/);
    if (found) sceneLoaded(found[1]);
    if (text.includes(`scene:: loaded ${scene}`)) resolve(timestamp);
  });
});
const scenesLoaded = new Set();
const sceneWaiters = [];
function sceneLoaded(name) {
  scenesLoaded.add(name);
  for (const w of sceneWaiters.splice(0)) {
    if (w.name === name) w.resolve(); else sceneWaiters.push(w);
  }
}
const whenLoaded = (name) => (scenesLoaded.has(name) ? Promise.resolve()
  : new Promise((resolve) => sceneWaiters.push({ name, resolve })));
async function clickInTurn() {
  for (const click of clicks) {
    await whenLoaded(click.on);
    await sleep(kSettleMs);
    if (click.text !== undefined) {
      console.log(`browser-run: type "${click.text}"`);
      await typeText(send, click.text);
    } else {
      console.log(`browser-run: ${click.touch ? 'tap' : 'click'} at ${click.x},${click.y}`);
      await (click.touch ? tapAt : clickAt)(send, click.x, click.y);
    }
  }
}
await send('Emulation.setDeviceMetricsOverride',
           { width, height, deviceScaleFactor: kPixelRatio, mobile: false });
const start = (await send('Runtime.evaluate', { expression: 'Date.now()', returnByValue: true }))
  .result.value;
// --verbose: the game logs each scene it loads.
clickInTurn();
await send('Page.navigate', { url: `${url}${url.includes('?') ? '&' : '?'}--verbose` });
const loadedAt = await loaded;
// The console's timestamp is wall-clock milliseconds; the page's origin is its navigation.
const origin = (await send('Runtime.evaluate',
                           { expression: 'performance.timeOrigin', returnByValue: true }))
  .result.value;
if (firstFrameAt !== undefined) {
  console.log(`browser-run: first frame ${Math.round(firstFrameAt - origin)} ms after navigation`);
}
console.log(`browser-run: "${scene}" loaded ${Math.round(loadedAt - origin)} ms after ` +
            `navigation (${Math.round(loadedAt - start)} ms after the request)`);
await sleep(kSettleMs);
writeFileSync(out, await screenshot(send));
console.log(`browser-run: wrote ${out}`);
finish(0);
