// The browsers the tests and the benchmark drive, and what each needs here.
// A missing browser or puppeteer-core is reported, for a skip, not an error.
import { existsSync } from 'node:fs';
import { basename } from 'node:path';

import { launch_webkit } from './webdriver.mjs';

export const browsers = {
    // As root, Chromium runs only without its sandbox.
    chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] },
    // Driven through WebDriver BiDi.
    firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
};

// What each browser needs to start without WebAssembly or without
// JavaScript, as a user may have it, or with no memory for the program's
// instance (Chromium only), as a machine short of it may leave it.
const without_settings = {
    chromium: {
        // No compiler for JavaScript, and so no WebAssembly, as in the
        // stricter security modes of Chromium's browsers.
        webassembly: { args: ['--js-flags=--jitless'] },
        javascript: { args: ['--blink-settings=scriptEnabled=false'] },
        // A WebAssembly memory of one page (64 KiB) at most.
        memory: { args: ['--js-flags=--wasm-max-mem-pages=1'] },
    },
    firefox: {
        webassembly: { extraPrefsFirefox: { 'javascript.options.wasm': false } },
        javascript: { extraPrefsFirefox: { 'javascript.enabled': false } },
    },
};

// Resolves with a launched browser, or with a string saying what is missing.
// WebKit (WebKitWebDriver, under xvfb-run) is driven over WebDriver, behind
// the part of puppeteer's interface that the tests use. `without` is
// undefined, 'webassembly', 'javascript' (Chromium and Firefox only) or
// 'memory' (Chromium only); a browser that cannot go without it gives a string
// too.
export async function launch(name, without) {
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
    const extra = without ? without_settings[name][without] : {};
    if (extra === undefined) {
        return `${name} cannot be started without ${without} here`;
    }
    return puppeteer.launch({ ...settings, ...extra, args: [...settings.args, ...(extra.args ?? [])], headless: true });
}

// A browser test's command line: BROWSER PAGE SCREENSHOT_DIR.
export function browser_test_arguments() {
    const [browser_name, page_file, screenshot_dir] = process.argv.slice(2);
    if (!browser_name || !page_file || !screenshot_dir) {
        console.error(`usage: ${basename(process.argv[1])} chromium|firefox|webkit PAGE SCREENSHOT_DIR`);
        process.exit(2);
    }
    return { browser_name, page_file, screenshot_dir };
}

// A browser test's browser, launched; or the test skipped (ctest's
// SKIP_RETURN_CODE, 77) where that browser cannot run here.
export async function launch_or_skip(name) {
    const browser = await launch(name);
    if (typeof browser === 'string') {
        console.log(`skipped: ${browser}`);
        process.exit(77);
    }
    return browser;
}
