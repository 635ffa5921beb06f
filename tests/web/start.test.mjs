// The page's start where it may be refused: served with the content security
// policy that tools/page_policy.mjs gives (the one the release ships beside
// it), in a browser without WebAssembly, in one without JavaScript, and in
// one without Uint8Array.fromBase64, where it must still run. The page must
// run under the policy with no error, and say on its status line, or in its
// <noscript> line, why it cannot run.
//
//   node tests/web/start.test.mjs chromium|firefox|webkit PAGE SCREENSHOT_DIR
//
// WebKit is driven over WebDriver (tests/web/webdriver.mjs, under xvfb-run),
// which can neither run a script in the page before the page's own nor start
// the browser without WebAssembly or JavaScript: there the cases that need
// it are skipped, saying so, and the others check what the page shows.
// Exits with 77 (skipped, for CTest) when the browser or puppeteer-core is
// missing. Each state is polled for, never waited for with a sleep; a
// screenshot of each is saved in SCREENSHOT_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';

import { launch } from './browsers.mjs';
import { serve } from './static_server.mjs';
import { page_policy } from '../../tools/page_policy.mjs';

const [browser_name, page_file, screenshot_dir] = process.argv.slice(2);
if (!browser_name || !page_file || !screenshot_dir) {
    console.error('usage: start.test.mjs chromium|firefox|webkit PAGE SCREENSHOT_DIR');
    process.exit(2);
}

const browser = await launch(browser_name);
if (typeof browser === 'string') {
    console.log(`skipped: ${browser}`);
    process.exit(77);
}

// What the browser's driver can do.
const can = {
    early_scripts: browser_name !== 'webkit',  // a script run in the page before the page's own
    headers: browser_name !== 'webkit',        // the response's headers
    switch_off: browser_name !== 'webkit',     // a browser started without WebAssembly or JavaScript
};
const cannot = (what) => `${browser_name}'s driver cannot ${what}`;

const policy = page_policy(readFileSync(page_file, 'utf8'));
// The same policy without the one source that lets the page compile its
// WebAssembly: the control that shows the policy is enforced at all.
const no_wasm_policy = policy.replace(" 'wasm-unsafe-eval'", '');

const why = 'Pelayar ini tidak dapat menjalankan timbang: ';
const no_webassembly = `${why}WebAssembly dimatikan, atau tidak disokong olehnya.`;
const no_javascript = `${why}JavaScript dimatikan. Hidupkan JavaScript untuk halaman ini, lalu muat semula.`;
const prompt = 'Masukkan berat anda dalam (cm): ';

let servers;
before(async () => {
    mkdirSync(screenshot_dir, { recursive: true });
    const directory = dirname(resolve(page_file));
    servers = {
        plain: await serve(directory),
        policy: await serve(directory, { 'content-security-policy': policy }),
        no_wasm: await serve(directory, { 'content-security-policy': no_wasm_policy }),
    };
});
after(async () => {
    await browser.close();
    for (const server of Object.values(servers)) {
        await server.close();
    }
});

const url_of = (server) => `${server.url}/${basename(page_file)}`;

// A tab that notes every error and every refusal of the policy: page errors,
// errors in the console (where browsers report what a policy blocked, Firefox
// as page errors), the document's securitypolicyviolation events, and errors
// that no script caught. Where the driver cannot listen from the start, the
// tab notes nothing, and `listened` is false.
async function open_tab(on_browser, url) {
    const page = await on_browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            errors.push(`console: ${message.text()}`);
        }
    });
    if (can.early_scripts) {
        await page.evaluateOnNewDocument(() => {
            window.violations = [];
            window.uncaught = [];
            document.addEventListener('securitypolicyviolation',
                (event) => window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
            window.addEventListener('error', (event) => window.uncaught.push(event.message));
            window.addEventListener('unhandledrejection', (event) => window.uncaught.push(String(event.reason)));
        });
    }
    const response = await page.goto(url);
    return { page, errors, response, listened: can.early_scripts };
}

const status_shown = (page) =>
    page.waitForFunction(() => !document.getElementById('status').hidden, { timeout: 15000 });
const mode_is = (page, mode) =>
    page.waitForFunction((m) => document.getElementById('screen').dataset.mode === m, { timeout: 15000 }, mode);

test('served with exactly the policy it is shipped with, a whole weighing with no error and nothing refused', async (t) => {
    const { page, errors, response, listened } = await open_tab(browser, url_of(servers.policy));
    if (can.headers) {
        assert.equal(response.headers()['content-security-policy'], policy, 'the page came with the policy');
    }
    await mode_is(page, 'line');
    assert.equal(await page.$eval('#screen .row:nth-child(4)', (row) => row.textContent.trimEnd()), prompt.trimEnd());
    assert.equal(await page.$eval('body', (body) => body.innerText.includes('JavaScript dimatikan')), false,
        'the <noscript> line is not shown where JavaScript runs');
    await page.keyboard.type('65');
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    await page.screenshot({ path: `${screenshot_dir}/policy-wait.png` });
    await page.keyboard.press('KeyK');
    await status_shown(page);
    assert.equal(await page.$eval('#status', (status) => status.dataset.status), '0');
    if (listened) {
        assert.deepEqual(await page.evaluate(() => window.violations), [], 'nothing refused by the policy');
        assert.deepEqual(await page.evaluate(() => window.uncaught), []);
    } else {
        t.diagnostic(`what the policy refused and the errors not caught go unchecked: ${cannot('listen from the start')}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test("served with that policy less 'wasm-unsafe-eval', the status line says the program cannot be loaded", async (t) => {
    const { page, listened } = await open_tab(browser, url_of(servers.no_wasm));
    await status_shown(page);
    const text = await page.$eval('#status', (status) => status.textContent);
    assert.ok(text.startsWith(`${why}WebAssembly program ini tidak dapat dimuatkan (`), text);
    assert.equal(await page.$eval('#again', (again) => again.hidden), true, 'no second run is offered');
    assert.equal(await page.$eval('#screen', (screen) => screen.querySelector('.row') === null), true,
        'no screen drawn for a program that cannot run');
    if (listened) {
        assert.ok((await page.evaluate(() => window.violations)).length > 0, 'the policy refused the compiling');
        assert.deepEqual(await page.evaluate(() => window.uncaught), [], 'no error left uncaught');
    } else {
        t.diagnostic(`what the policy refused and the errors not caught go unchecked: ${cannot('listen from the start')}`);
    }
    await page.screenshot({ path: `${screenshot_dir}/policy-without-wasm-unsafe-eval.png` });
    await page.close();
});

test('in a browser without WebAssembly, the status line says why the program cannot run',
    { skip: !can.switch_off && cannot('start the browser without WebAssembly') }, async () => {
    const bare = await launch(browser_name, 'webassembly');
    try {
        const { page, errors } = await open_tab(bare, url_of(servers.plain));
        await status_shown(page);
        assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined', 'the browser has no WebAssembly');
        assert.equal(await page.$eval('#status', (status) => status.textContent), no_webassembly);
        assert.equal(await page.$eval('#again', (again) => again.hidden), true, 'no second run is offered');
        assert.deepEqual(errors, []);
        assert.deepEqual(await page.evaluate(() => window.uncaught), []);
        await page.screenshot({ path: `${screenshot_dir}/without-webassembly.png` });
    } finally {
        await bare.close();
    }
});

test('in a browser without Uint8Array.fromBase64, the page decodes its program with atob, and a weighing runs',
    { skip: !can.early_scripts && cannot('take it away before the page runs') }, async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // As in browsers from before 2025: the decoder is not there at all, and atob decodes.
    await page.evaluateOnNewDocument(() => {
        delete Uint8Array.fromBase64;
    });
    await page.goto(url_of(servers.plain));
    await mode_is(page, 'line');
    assert.equal(await page.evaluate(() => typeof Uint8Array.fromBase64), 'undefined');
    await page.keyboard.type('65');
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    await page.keyboard.press('KeyK');
    await status_shown(page);
    assert.equal(await page.$eval('#status', (status) => status.dataset.status), '0');
    assert.deepEqual(errors, []);
    await page.close();
});

test('in a browser without JavaScript, the <noscript> line says why',
    { skip: !can.switch_off && cannot('start the browser without JavaScript') }, async () => {
    const bare = await launch(browser_name, 'javascript');
    try {
        // No script of the test's own in the page either.
        const page = await bare.newPage();
        await page.goto(url_of(servers.plain));
        const shown = await page.$eval('body', (body) => body.innerText);
        assert.ok(shown.includes(no_javascript), shown);
        await page.screenshot({ path: `${screenshot_dir}/without-javascript.png` });
    } finally {
        await bare.close();
    }
});
