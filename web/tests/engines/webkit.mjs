// WebKitGTK's MiniBrowser through WebKitWebDriver, the engine of every browser on an iPhone. Each phone
// has an X display of its own (Xvfb, at the phone's whole-number scale), a driver and a browser.
// Its WebDriver speaks no BiDi, so: taps are mouse clicks (WebKitGTK turns the driver's touch actions
// into mouse events anyway), console errors are collected by a script in the page, and scripts that
// must run before the page's own come from a proxy between the browser and the site, which writes
// them into the documents it passes on. A document the service worker answers from its offline copy
// never reaches the proxy: it gets the error collector once it has loaded.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import * as site from '../site.mjs';

export const kTitle = 'WebKitGTK';
export const kPointer = 'mouse';

// MiniBrowser's toolbar would hold the window wider than a phone's screen.
const kNarrowToolbar = '* { min-width: 0; min-height: 0; padding: 0; margin: 0; font-size: 1px; border-width: 0; }\n';

// What chromium's console shows as errors: console.error, uncaught errors and rejections, and files
// that failed to load.
function collectErrors() {
  if (window.__engineErrors)
    return;
  const errors = (window.__engineErrors = []);
  const original = console.error;
  console.error = function (...args) {
    errors.push(args.map(String).join(' '));
    return original.apply(this, args);
  };
  window.addEventListener('error', (event) => {
    const source = event.target && event.target !== window && (event.target.src || event.target.href);
    errors.push(source ? 'failed to load ' + source : 'uncaught: ' + event.message);
  }, true);
  window.addEventListener('unhandledrejection', (event) => {
    errors.push('uncaught: ' + ((event.reason && event.reason.message) || event.reason));
  });
}

const kChildren = new Set();
process.on('exit', () => {
  for (const child of kChildren)
    child.kill('SIGKILL');
});

function startChild(command, args, options) {
  const child = spawn(command, args, options);
  kChildren.add(child);
  child.once('exit', () => kChildren.delete(child));
  return child;
}

async function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null)
    return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
}

// The browser's own processes, which may outlive its driver for a while: they carry the profile's HOME.
function processesOf(home) {
  const marker = '\0HOME=' + home + '\0';
  const pids = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      if (('\0' + fs.readFileSync('/proc/' + entry + '/environ', 'latin1') + '\0').includes(marker))
        pids.push(Number(entry));
    } catch {
      // Gone already, or another user's.
    }
  }
  return pids;
}

// Asks them to end, then makes them, so that nothing writes to the profile while it is removed.
async function endProcessesOf(home) {
  const start = Date.now();
  for (;;) {
    const pids = processesOf(home);
    if (pids.length === 0)
      return;
    const waited = Date.now() - start;
    if (waited > 30000)
      throw new Error('WebKitGTK processes ' + pids.join(', ') + ' do not end');
    for (const pid of pids) {
      try {
        process.kill(pid, waited > 10000 ? 'SIGKILL' : 'SIGTERM');
      } catch {
        // Ended meanwhile.
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function miniBrowserPath() {
  if (process.env.MINIBROWSER)
    return site.installedProgram('MINIBROWSER', [], 'webkit2gtk-driver');
  const libs = ['/usr/lib', ...fs.readdirSync('/usr/lib').filter((name) => name.includes('-linux-'))
                                    .map((name) => path.join('/usr/lib', name))];
  for (const lib of libs) {
    const versions = fs.readdirSync(lib).filter((name) => /^webkit2gtk-\d+\.\d+$/.test(name)).sort().reverse();
    for (const version of versions) {
      const candidate = path.join(lib, version, 'MiniBrowser');
      if (fs.existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-* (bash scripts/setup webkit2gtk-driver, or set ' +
                  'MINIBROWSER)');
}

// An X server on a display number it picks itself.
async function startDisplay(width, height) {
  const xvfb = startChild(site.installedProgram('XVFB', ['Xvfb'], 'xvfb'),
                          ['-displayfd', '3', '-screen', '0', width + 'x' + height + 'x24', '-nolisten', 'tcp'],
                          { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  xvfb.stderr.on('data', (chunk) => { said += chunk; });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n'))
        resolve(text.trim());
    });
    xvfb.once('exit', (code) => reject(new Error('Xvfb exited with ' + code + ': ' + said.trim())));
  });
  return { xvfb, display: ':' + number };
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function webDriver(base, method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (value && value.error)
    throw new Error('WebDriver ' + method + ' ' + route + ': ' + value.error + ' ' + (value.message || ''));
  return value;
}

async function startDriver(env) {
  const port = await freePort();
  const driver = startChild(site.installedProgram('WEBKIT_WEBDRIVER', ['WebKitWebDriver'], 'webkit2gtk-driver'),
                            ['--port=' + port], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  driver.stderr.on('data', (chunk) => { said += chunk; });
  const base = 'http://127.0.0.1:' + port;
  const end = site.deadline(10000);
  while (Date.now() < end) {
    if (driver.exitCode !== null)
      break;
    if (await webDriver(base, 'GET', '/status').then((status) => status && status.ready, () => false))
      return { driver, base };
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await stopChild(driver);
  throw new Error('WebKitWebDriver did not answer on port ' + port + ': ' + said.trim());
}

// Passes the browser's requests on to the site. Documents get the scripts at the start of their head;
// a request the site cannot take (a stopped server) fails in the browser as a network failure does.
async function startProxy(scripts, httpErrors) {
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const target = new URL(request.url);
    const dest = request.headers['sec-fetch-dest'];
    const document = dest ? dest === 'document' : /text\/html/.test(request.headers.accept || '');
    const headers = { ...request.headers };
    delete headers['proxy-connection'];
    if (document) {
      delete headers['accept-encoding'];
      delete headers['if-none-match'];
      delete headers['if-modified-since'];
    }
    const upstream = http.request({ host: target.hostname, port: target.port, path: target.pathname + target.search,
                                    method: request.method, headers }, (answer) => {
      if (answer.statusCode >= 400)
        httpErrors.push('HTTP ' + answer.statusCode + ' ' + request.url);
      if (!document || !/text\/html/.test(answer.headers['content-type'] || '')) {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
        return;
      }
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => {
        const tag = '<script>' + scripts.join('\n') + '</script>';
        const text = Buffer.concat(chunks).toString('utf8');
        const head = /<head[^>]*>/i;
        const body = Buffer.from(head.test(text) ? text.replace(head, (start) => start + tag) : tag + text);
        const out = { ...answer.headers, 'content-length': body.length, 'cache-control': 'no-store' };
        delete out.etag;
        response.writeHead(answer.statusCode, out);
        response.end(body);
      });
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: 'http://127.0.0.1:' + server.address().port,
    stop: () => new Promise((resolve) => {
      for (const socket of sockets)
        socket.destroy();
      server.close(() => resolve());
    }),
  };
}

class WebKitPage {
  constructor(phone, handle) {
    this.phone = phone;
    this.handle = handle;
    this.engine = 'webkit';
    this.errorList = [];
  }

  // The proxy cannot tell the phone's windows apart: the script goes into every later document of the
  // phone.
  async addInitScript(fn, arg) {
    this.phone.scripts.push('(' + fn + ')(' + JSON.stringify(arg === undefined ? null : arg) + ');');
  }

  // Every window of the phone is on screen and draws, where a phone shows one tab at a time: a page that
  // waits in the background can be sent there (minimized, so hidden) and brought back.
  async toBack() {
    await this.phone.run(this.handle, (send) => send('POST', '/window/minimize', {}));
  }

  async toFront() {
    await this.phone.run(this.handle, (send) => this.phone.fit(send));
    const end = site.deadline(10000);
    while (!(await this.evaluate(() => document.visibilityState === 'visible'))) {
      if (Date.now() > end)
        throw new Error('the WebKitGTK window is not shown again');
      await this.waitForTimeout(50);
    }
  }

  // WebKitWebDriver returns once the document has loaded, whatever is asked.
  async goto(url) {
    await this.flushErrors();
    await this.phone.run(this.handle, (send) => send('POST', '/url', { url }));
    await this.evaluate(collectErrors);
  }

  async reload() {
    await this.flushErrors();
    await this.phone.run(this.handle, (send) => send('POST', '/refresh', {}));
    await this.evaluate(collectErrors);
  }

  async evaluate(fn, arg) {
    const script = 'const input = arguments[0]; const done = arguments[arguments.length - 1];' +
                   'Promise.resolve().then(() => (' + fn + ')(input.arg)).then(' +
                   '(value) => done({ value: value === undefined ? null : value }),' +
                   '(error) => done({ error: String((error && error.stack) || error) }));';
    const answer = await this.phone.run(this.handle,
                                        (send) => send('POST', '/execute/async', { script, args: [{ arg }] }));
    if (answer.error)
      throw new Error('WebKitGTK page: ' + answer.error);
    return answer.value;
  }

  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // The driver takes whole CSS pixels.
  async pointerTap(x, y, holdMs) {
    const box = await site.canvasOffset(this);
    const actions = [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(box.x + x), y: Math.round(box.y + y), origin: 'viewport' },
                { type: 'pointerDown', button: 0 },
                { type: 'pause', duration: holdMs },
                { type: 'pointerUp', button: 0 }],
    }];
    await this.phone.run(this.handle, async (send) => {
      await send('POST', '/actions', { actions });
      await send('DELETE', '/actions');
    });
  }

  async screenshot({ path: file } = {}) {
    const png = Buffer.from(await this.phone.run(this.handle, (send) => send('GET', '/screenshot')), 'base64');
    if (file)
      fs.writeFileSync(file, png);
    return png;
  }

  async flushErrors() {
    const found = await this.evaluate(() => (window.__engineErrors ? window.__engineErrors.splice(0) : []))
                            .catch(() => []);
    this.errorList.push(...found);
  }

  async errors() {
    await this.flushErrors();
    return [...this.errorList, ...this.phone.httpErrors];
  }

  async close() {
    await this.flushErrors();
    await this.phone.closeWindow(this.handle);
  }
}

// One browser per phone; its first window stays on a blank page so that closing the last page does
// not end the session.
class WebKitPhone {
  static async open(size) {
    const scale = Math.round(size.dpr);
    if (scale !== size.dpr)
      throw new Error('WebKitGTK scales by whole numbers, not ' + size.dpr);
    const phone = new WebKitPhone(size);
    try {
      await phone.start(scale);
    } catch (error) {
      await phone.close();
      throw error;
    }
    return phone;
  }

  constructor(size) {
    this.size = size;
    this.scripts = ['(' + collectErrors + ')();'];
    this.httpErrors = [];
    this.queue = Promise.resolve();
    this.current = null;
  }

  async start(scale) {
    this.home = fs.mkdtempSync(path.join(os.tmpdir(), 'fruitlink-webkit-'));
    fs.mkdirSync(path.join(this.home, 'config', 'gtk-3.0'), { recursive: true });
    fs.writeFileSync(path.join(this.home, 'config', 'gtk-3.0', 'gtk.css'), kNarrowToolbar);
    this.proxy = await startProxy(this.scripts, this.httpErrors);
    const screen = await startDisplay(this.size.width * scale, (this.size.height + 200) * scale);
    this.xvfb = screen.xvfb;
    const env = {
      ...process.env,
      DISPLAY: screen.display,
      GDK_BACKEND: 'x11',
      GDK_SCALE: String(scale),
      HOME: this.home,
      XDG_CONFIG_HOME: path.join(this.home, 'config'),
      XDG_CACHE_HOME: path.join(this.home, 'cache'),
      XDG_DATA_HOME: path.join(this.home, 'data'),
      LANG: 'zh_CN.UTF-8',
      LC_ALL: 'zh_CN.UTF-8',
      LANGUAGE: 'zh_CN',
    };
    const { driver, base } = await startDriver(env);
    this.driver = driver;
    this.base = base;
    const session = await webDriver(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation', '--proxy=' + this.proxy.url] },
          timeouts: { script: 120000, pageLoad: 60000 },
        },
      },
    });
    this.session = '/session/' + session.sessionId;
    this.version = session.capabilities.browserVersion;
    this.anchor = await this.send('GET', '/window');
    this.current = this.anchor;
  }

  send(method, route, body) {
    return webDriver(this.base, method, this.session + route, body);
  }

  // One command at a time, in the window it is for.
  run(handle, commands) {
    const next = this.queue.then(async () => {
      if (this.current !== handle) {
        await this.send('POST', '/window', { handle });
        this.current = handle;
      }
      return commands((method, route, body) => this.send(method, route, body));
    });
    this.queue = next.catch(() => {});
    return next;
  }

  async newPage() {
    const { handle } = await this.run(this.anchor, (send) => send('POST', '/window/new', { type: 'window' }));
    await this.run(handle, async (send) => {
      await this.fit(send);
      // The first picture a window gives is an old one; later ones are current.
      await send('GET', '/screenshot');
    });
    return new WebKitPage(this, handle);
  }

  // The window's size is the page's plus the browser's own bars, whatever they measure; setting it shows a
  // minimized window again. A loaded machine may apply a size a while after it was asked for, so the bars
  // are what the window and its page measure at one moment, and the page is measured again after.
  async fit(send) {
    const { width, height } = this.size;
    const end = site.deadline(15000);
    const page = () => send('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
    for (;;) {
      const [innerWidth, innerHeight] = await page();
      const outer = await send('GET', '/window/rect');
      await send('POST', '/window/rect', { width: width + Math.max(0, outer.width - innerWidth),
                                          height: height + Math.max(0, outer.height - innerHeight) });
      await new Promise((resolve) => setTimeout(resolve, 100));
      const [nowWidth, nowHeight] = await page();
      if (nowWidth === width && nowHeight === height)
        return;
      if (Date.now() > end)
        throw new Error('the WebKitGTK window does not take a page of ' + width + 'x' + height);
    }
  }

  async closeWindow(handle) {
    await this.run(handle, (send) => send('DELETE', '/window'));
    this.current = null;
  }

  async close() {
    if (this.session)
      await this.send('DELETE', '').catch(() => {});
    if (this.driver)
      await stopChild(this.driver);
    if (this.xvfb)
      await stopChild(this.xvfb);
    await this.proxy?.stop();
    // The browser's own processes may still be writing their shader cache there as they end.
    if (this.home) {
      await endProcessesOf(this.home);
      fs.rmSync(this.home, { recursive: true, force: true });
    }
  }
}

export async function launch() {
  const phones = new Set();
  return {
    async phone(size) {
      const phone = await WebKitPhone.open(size);
      phones.add(phone);
      return {
        raw: phone,
        newPage: () => phone.newPage(),
        close: async () => {
          phones.delete(phone);
          await phone.close();
        },
      };
    },
    async close() {
      await Promise.all([...phones].map((phone) => phone.close()));
      phones.clear();
    },
  };
}
