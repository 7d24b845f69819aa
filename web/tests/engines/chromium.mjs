// Debian's chromium through Playwright, the engine of Android's Chrome and Samsung Internet: phones
// emulated at their device pixels, with touch.
import * as site from '../site.mjs';

export const kTitle = 'Chromium';
export const kPointer = 'touch';

class ChromiumPage {
  constructor(page) {
    this.raw = page;
    this.engine = 'chromium';
    this.errorList = site.consoleErrors(page);
  }

  addInitScript(fn, arg) {
    return this.raw.addInitScript(fn, arg);
  }

  async goto(url, { waitUntil = 'load' } = {}) {
    await this.raw.goto(url, { waitUntil });
  }

  async reload() {
    await this.raw.reload();
  }

  evaluate(fn, arg) {
    return this.raw.evaluate(fn, arg);
  }

  waitForTimeout(ms) {
    return this.raw.waitForTimeout(ms);
  }

  pointerTap(x, y, holdMs) {
    return site.touch(this.raw, x, y, holdMs);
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

// Wraps a browser the caller launched with site.launch, which the caller then closes.
export function wrap(browser) {
  return {
    raw: browser,
    async phone(size, options = {}) {
      const context = await site.phone(browser, size, options);
      return {
        raw: context,
        newPage: async () => new ChromiumPage(await context.newPage()),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

export async function launch(args = []) {
  return wrap(await site.launch(args));
}
