// The browsers the tests and the benchmark drive, and what each needs here.
// A missing browser or puppeteer-core is reported, for a skip, not an error.
import { existsSync } from 'node:fs';

import { launch_webkit } from './webdriver.mjs';

export const browsers = {
    // As root, Chromium runs only without its sandbox.
    chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] },
    // Driven through WebDriver BiDi.
    firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
};

// Resolves with a launched browser, or with a string saying what is missing.
// WebKit (WebKitWebDriver, under xvfb-run) is driven over WebDriver, behind
// the part of puppeteer's interface that the tests use.
export async function launch(name) {
    if (name === 'webkit') {
        return launch_webkit();
    }
    const settings = browsers[name];
    if (!settings) {
        throw new Error(`no browser called ${name}`);
    }
    if (!existsSync(settings.executablePath)) {
        return `${settings.executablePath} is not installed`;
    }
    let puppeteer;
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch {
        return 'puppeteer-core is not installed (npm ci in the source tree)';
    }
    return puppeteer.launch({ ...settings, headless: true });
}
