// Headless chromium driven over the DevTools protocol, for the browser scripts beside this file:
// starts the browser on a fresh profile, connects to its page, and hands out `send` and the
// page's console lines. Only Node.js's own fetch and WebSocket are used.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import zlib from 'node:zlib';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts chromium with `flags` besides the ones every run needs; resolves to the session.
export async function openBrowser({ width, height, flags = [] }) {
  const profile = mkdtempSync(join(tmpdir(), 'br-chromium-'));
  const browser = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--no-first-run', '--remote-debugging-port=0',
    // No GPU here: WebGL 2 on the CPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, ...flags, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  browser.stderr.on('data', () => {});

  let port;
  for (let i = 0; i < 100 && !port; ++i) {
    try { port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]; }
    catch { await sleep(100); }
  }
  if (!port) throw new Error('chromium did not open its DevTools port');
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = await connectPage(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
  // A second tab of the same browser (the same storage), with a session of its own.
  const openTab = async () => {
    const target = await (await fetch(`http://127.0.0.1:${port}/json/new?about:blank`,
                                      { method: 'PUT' })).json();
    const tab = await connectPage(target.webSocketDebuggerUrl);
    tab.closeTab = () => fetch(`http://127.0.0.1:${port}/json/close/${target.id}`);
    return tab;
  };
  const close = () => new Promise((resolve) => {
    browser.on('exit', () => {
      rmSync(profile, { recursive: true, force: true });
      resolve();
    });
    browser.kill();
  });
  return { ...page, openTab, close };
}

// A DevTools session on one page: `send`, `evaluate` and the page's console lines.
async function connectPage(webSocketUrl) {
  const socket = new WebSocket(webSocketUrl);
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
  // The value of a JavaScript expression in the page.
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }))
      .result?.value;
  // Calls `listener(text, timestamp)` for every console line of the page.
  const onConsole = (listener) => listeners.push(({ method, params }) => {
    if (method !== 'Runtime.consoleAPICalled') return;
    listener(params.args.map((a) => a.value ?? '').join(' '), params.timestamp);
  });
  // Calls `listener(method, params)` for every event of the page.
  const onEvent = (listener) => listeners.push(({ method, params }) => listener(method, params));
  await send('Runtime.enable');
  await send('Page.enable');
  return { send, evaluate, onConsole, onEvent };
}

export async function tapAt(send, x, y) {
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(50);
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function clickAt(send, x, y) {
  const at = { x, y, button: 'left', clickCount: 1 };
  await send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
  await sleep(50);
  await send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
}

export async function typeText(send, text) {
  for (const ch of text) {
    await send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch });
    await send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
  }
}

export async function screenshot(send) {
  const shot = await send('Page.captureScreenshot', { format: 'png' });
  return Buffer.from(shot.data, 'base64');
}

// How many distinct colours an 8-bit RGB or RGBA PNG (a screenshot) holds: a page that drew
// nothing, or only its loading text, has a handful.
export function distinctColours(png) {
  const { inflateSync } = zlib;
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('an unexpected PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const line = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (src[i] + predicted) & 255;
    }
    for (let x = 0; x < stride; x += channels) {
      colours.add((line[x] << 16) | (line[x + 1] << 8) | line[x + 2]);
    }
    line.copy(previous);
  }
  return colours.size;
}
