// Debian's Firefox ESR (Gecko, the engine of Firefox for Android) through puppeteer-core over WebDriver
// BiDi: phones emulated at their device pixels, with touch events switched on as on a phone.
import puppeteer from 'puppeteer-core';
import * as site from '../site.mjs';

export const kTitle = 'Firefox ESR';
export const kPointer = 'touch';

class FirefoxPage {
  // tabs.front: the phone's shown tab; a new tab is shown.
  constructor(page, tabs) {
    this.raw = page;
    this.tabs = tabs;
    tabs.front = this;
    this.engine = 'firefox';
    this.errorList = [];
    page.on('console', (message) => {
      if (message.type() === 'error')
        this.errorList.push(message.text());
    });
    page.on('pageerror', (error) => this.errorList.push('uncaught: ' + error.message));
    page.on('response', (response) => {
      if (response.status() >= 400)
        this.errorList.push('HTTP ' + response.status() + ' ' + response.url());
    });
  }

  async addInitScript(fn, arg) {
    await this.raw.evaluateOnNewDocument(fn, arg);
  }

  // BiDi has no commit event; the document's first parse is the earliest it reports.
  async goto(url, { waitUntil = 'load' } = {}) {
    await this.raw.goto(url, { waitUntil: waitUntil === 'commit' ? 'domcontentloaded' : waitUntil });
  }

  async reload() {
    await this.raw.reload();
  }

  evaluate(fn, arg) {
    return this.raw.evaluate(fn, arg);
  }

  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Only the shown tab takes touches, and a tab behind it draws no frames to answer them.
  async pointerTap(x, y, holdMs) {
    if (this.tabs.front !== this) {
      await this.raw.bringToFront();
      this.tabs.front = this;
    }
    const box = await site.canvasOffset(this);
    await this.raw.touchscreen.touchStart(box.x + x, box.y + y);
    await this.waitForTimeout(holdMs);
    await this.raw.touchscreen.touchEnd();
  }

  screenshot(options) {
    return this.raw.screenshot(options);
  }

  async errors() {
    return [...this.errorList];
  }

  close() {
    return this.raw.close();
  }
}

// `prefs`: more of Firefox's preferences, for a test that needs the engine set otherwise.
export async function launch({ prefs = {} } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: site.installedProgram('FIREFOX', ['firefox-esr', 'firefox'], 'firefox-esr'),
    headless: true,
    extraPrefsFirefox: {
      'dom.w3c_touch_events.enabled': 1,
      'intl.accept_languages': 'zh-CN',
      ...prefs,
    },
  });
  return {
    raw: browser,
    // A context of its own per phone: its storage is the phone's.
    async phone(size) {
      const context = await browser.createBrowserContext();
      const tabs = { front: null };
      return {
        raw: context,
        async newPage() {
          const page = await context.newPage();
          await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.dpr,
                                   hasTouch: true, isMobile: true });
          return new FirefoxPage(page, tabs);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}
