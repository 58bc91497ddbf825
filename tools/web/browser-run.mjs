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
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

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

const profile = mkdtempSync(join(tmpdir(), 'br-chromium-'));
const browser = spawn('chromium', [
  '--headless=new', '--no-sandbox', '--no-first-run', '--remote-debugging-port=0',
  // No GPU here: WebGL 2 on the CPU.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });
browser.stderr.on('data', () => {});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function finish(code) {
  browser.on('exit', () => {
    rmSync(profile, { recursive: true, force: true });
    process.exit(code);
  });
  browser.kill();
}
setTimeout(async () => {
  // How far the page got: the frames the browser ran for the game.
  const frames = await send('Runtime.evaluate', {
    expression: 'typeof Browser === "object" ? Browser.mainLoop.currentFrameNumber : -1',
    returnByValue: true,
  });
  console.error(`browser-run: "${scene}" did not load within a minute ` +
                `(${frames.result.value} frames run)`);
  await send('Page.captureScreenshot', { format: 'png' }).then((shot) => {
    writeFileSync(out, Buffer.from(shot.data, 'base64'));
  });
  finish(1);
}, kTimeoutMs);

let port;
for (let i = 0; i < 100 && !port; ++i) {
  try { port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]; }
  catch { await sleep(100); }
}
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const socket = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
await new Promise((r) => socket.addEventListener('open', r));

let nextId = 1;
const pending = new Map();
const listeners = [];
socket.addEventListener('message', (event) => {
  const message = JSON.parse(event.data);
  if (message.id && pending.has(message.id)) {
    pending.get(message.id)(message.result ?? message);
    pending.delete(message.id);
  } else if (message.method) {
    for (const l of listeners) l(message);
  }
});
const send = (method, params = {}) => new Promise((resolve) => {
  const id = nextId++;
  pending.set(id, resolve);
  socket.send(JSON.stringify({ id, method, params }));
});

let firstFrameAt;
const loaded = new Promise((resolve) => {
  listeners.push(({ method, params }) => {
    if (method !== 'Runtime.consoleAPICalled') return;
    const text = params.args.map((a) => a.value ?? '').join(' ');
    console.log(`page: ${text}`);
    if (firstFrameAt === undefined && text.includes('first frame presented')) {
      firstFrameAt = params.timestamp;
    }
    const found = text.match(/scene:: loaded (\S+)/);
    if (found) sceneLoaded(found[1]);
    if (text.includes(`scene:: loaded ${scene}`)) resolve(params.timestamp);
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
    if (click.text !== undefined) await typeText(click.text);
    else if (click.touch) await tapAt(click.x, click.y);
    else await clickAt(click.x, click.y);
  }
}
async function typeText(text) {
  console.log(`browser-run: type "${text}"`);
  for (const ch of text) {
    await send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch });
    await send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
  }
}
async function tapAt(x, y) {
  console.log(`browser-run: tap at ${x},${y}`);
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(50);
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function clickAt(x, y) {
  console.log(`browser-run: click at ${x},${y}`);
  const at = { x, y, button: 'left', clickCount: 1 };
  await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
  await sleep(50);
  await send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
}
await send('Runtime.enable');
await send('Page.enable');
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
const shot = await send('Page.captureScreenshot', { format: 'png' });
writeFileSync(out, Buffer.from(shot.data, 'base64'));
console.log(`browser-run: wrote ${out}`);
finish(0);
