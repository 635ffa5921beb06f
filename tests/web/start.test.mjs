// The page's start where it may be refused: served with the content security
// policy that tools/page_policy.mjs gives (the one the release ships beside
// it), with policies that refuse its script or its style, in a browser
// without WebAssembly, in one without JavaScript, in one too old for it, in
// one that refuses the program's instance, and in one without
// Uint8Array.fromBase64, where it must still run. The page must run under
// the policy with no error, and say on its status line, or in the line that
// stands where its script does not run, why it cannot run.
//
//   node tests/web/start.test.mjs chromium|firefox|webkit PAGE SCREENSHOT_DIR
//
// WebKit is driven over WebDriver (tests/web/webdriver.mjs, under xvfb-run),
// which can neither run a script in the page before the page's own nor start
// the browser without WebAssembly or JavaScript: a script that must come
// first stands first in a copy of the page, the cases without WebAssembly or
// JavaScript are skipped, saying so, and the others check what the page shows.
// Exits with 77 (skipped, for CTest) when the browser or puppeteer-core is
// missing. Each state is polled for, never waited for with a sleep; a
// screenshot of each is saved in SCREENSHOT_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';

import { browser_test_arguments, launch, launch_or_skip } from './browsers.mjs';
import { serve } from './static_server.mjs';
import { page_policy } from '../../tools/page_policy.mjs';

const { browser_name, page_file, screenshot_dir } = browser_test_arguments();

const browser = await launch_or_skip(browser_name);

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
// Policies of sites that allow no inline script, as a site's own files would
// have it; and the page's policy with its style refused.
const script_refused = {
    "default-src 'self'": "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'": "script-src 'self' 'wasm-unsafe-eval'",
};
const no_style_policy = policy.replace(/style-src [^;]*/, "style-src 'none'");

const why = 'Pelayar ini tidak dapat menjalankan timbang: ';
const no_webassembly = `${why}WebAssembly dimatikan, atau tidak disokong olehnya.`;
const no_script = `${why}skrip halaman ini tidak berjalan. JavaScript dimatikan, disekat oleh laman ini, atau pelayar ini terlalu lama.`;
const failed = `${why}program ini gagal (`;
const prompt = 'Masukkan berat anda dalam (cm): ';

let servers;
before(async () => {
    mkdirSync(screenshot_dir, { recursive: true });
    const directory = dirname(resolve(page_file));
    servers = {
        plain: await serve(directory),
        policy: await serve(directory, { 'content-security-policy': policy }),
        no_wasm: await serve(directory, { 'content-security-policy': no_wasm_policy }),
        no_style: await serve(directory, { 'content-security-policy': no_style_policy }),
        ...Object.fromEntries(await Promise.all(Object.entries(script_refused).map(async ([name, header]) =>
            [name, await serve(directory, { 'content-security-policy': header })]))),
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

// A tab at the page with `fn(arg)` run before the page's own script, and
// errors that no script caught noted in window.uncaught: through the driver
// where it can, and otherwise (WebDriver) in a copy of the page with the
// script first in its head, served beside it. close() closes the tab.
async function with_early_script(fn, arg) {
    const source = `window.uncaught = [];
        addEventListener('error', (event) => window.uncaught.push(event.message));
        addEventListener('unhandledrejection', (event) => window.uncaught.push(String(event.reason)));
        (${fn})(${JSON.stringify(arg) ?? ''});`;
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    if (can.early_scripts) {
        await page.evaluateOnNewDocument(source);
        await page.goto(url_of(servers.plain));
        return { page, errors, close: () => page.close() };
    }
    const copy = resolve(dirname(resolve(page_file)), `early-script-${browser_name}.html`);
    writeFileSync(copy, readFileSync(page_file, 'utf8').replace('<head>', `<head><script>${source}</script>`));
    await page.goto(`${servers.plain.url}/${basename(copy)}`);
    return { page, errors, close: async () => {
        await page.close();
        rmSync(copy, { force: true });
    } };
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
    assert.equal(await page.evaluate(() => document.getElementById('no-script')), null,
        'the line said where the script does not run is gone where it runs');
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

test('in a browser without Uint8Array.fromBase64, the page decodes its program with atob, and a weighing runs', async () => {
    // As in browsers from before 2025: the decoder is not there at all, and atob decodes.
    const { page, errors, close } = await with_early_script(() => {
        delete Uint8Array.fromBase64;
    });
    await mode_is(page, 'line');
    assert.equal(await page.evaluate(() => typeof Uint8Array.fromBase64), 'undefined');
    await page.keyboard.type('65');
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    await page.keyboard.press('KeyK');
    await status_shown(page);
    assert.equal(await page.$eval('#status', (status) => status.dataset.status), '0');
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.uncaught), []);
    await close();
});

// What the line said where the page's script does not run shows, once it is
// seen: its text, and whether it is seen at all.
const no_script_line = (page) => page.evaluate(() => {
    const line = document.getElementById('no-script');
    return line === null ? null : { text: line.textContent, seen: getComputedStyle(line).visibility === 'visible'
        && line.getClientRects().length > 0 };
});

test('in a browser without JavaScript, the line said where the script does not run says why',
    { skip: !can.switch_off && cannot('start the browser without JavaScript') }, async () => {
    const bare = await launch(browser_name, 'javascript');
    try {
        // No script of the test's own in the page either: its text as shown,
        // once seen, polled for from here.
        const page = await bare.newPage();
        await page.goto(url_of(servers.plain));
        const end = Date.now() + 15000;
        let shown = '';
        while (!shown.includes(no_script) && Date.now() < end) {
            await new Promise((resolve) => setTimeout(resolve, 50));
            shown = await page.$eval('body', (body) => body.innerText);
        }
        assert.ok(shown.includes(no_script), shown);
        await page.screenshot({ path: `${screenshot_dir}/without-javascript.png` });
    } finally {
        await bare.close();
    }
});

test("under a site's policy that refuses the page's inline script, the line said where the script does not run shows", async () => {
    for (const name of Object.keys(script_refused)) {
        const { page } = await open_tab(browser, url_of(servers[name]));
        // Seen a second after the page has loaded.
        await page.waitForFunction(() => {
            const line = document.getElementById('no-script');
            return getComputedStyle(line).visibility === 'visible' && line.getClientRects().length > 0;
        }, { timeout: 15000 });
        assert.deepEqual(await no_script_line(page), { text: no_script, seen: true }, name);
        assert.equal(await page.$eval('#frame', (frame) => frame.hidden), true, `${name}: no frame`);
        await page.screenshot({ path: `${screenshot_dir}/script-refused-${name.split(' ')[0]}.png` });
        await page.close();
    }
});

test("under the page's policy with its style refused, the page runs and reads: no second copy of the text, no stray field", async (t) => {
    const { page, listened } = await open_tab(browser, url_of(servers.no_style));
    await mode_is(page, 'line');
    if (listened) {
        assert.ok((await page.evaluate(() => window.violations)).some((v) => v.startsWith('style-src')),
            'the policy refused the style');
    } else {
        t.diagnostic(`what the policy refused goes unchecked: ${cannot('listen from the start')}`);
    }
    await page.keyboard.type('65');
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    await page.screenshot({ path: `${screenshot_dir}/style-refused-wait.png` });
    const shown = await page.evaluate(() => {
        const size = (id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return box.width <= 1 && box.height <= 1;
        };
        const row = document.querySelectorAll('#screen .row')[3];
        return {
            log: size('log'), keys: size('keys'),
            // The prompt's line as one line of cells, blanks kept: as wide as
            // its 80 cells of one width.
            row: getComputedStyle(row).whiteSpace === 'pre' || getComputedStyle(document.getElementById('screen')).whiteSpace === 'pre',
            no_script: document.getElementById('no-script'),
        };
    });
    assert.deepEqual(shown, { log: true, keys: true, row: true, no_script: null });
    await page.keyboard.press('KeyK');
    await status_shown(page);
    assert.equal(await page.$eval('#status', (status) => status.dataset.status), '0');
    await page.close();
});

// WebAssembly.Instance, in the page before its script, made to throw (with
// the words Chromium uses where it has no memory for one) at the `nth`
// instance of a module that imports anything: the program's, not the empty
// module of the page's start check.
function refuse_instance(nth) {
    const made = WebAssembly.Instance;
    let count = 0;
    WebAssembly.Instance = function Instance(module, imports) {
        if (imports !== undefined && ++count === nth) {
            throw new RangeError('WebAssembly.Instance(): Out of memory: Cannot allocate Wasm memory for new instance');
        }
        return new made(module, imports);
    };
}

// After the program's instance failed: what the page shows.
const after_failure = (page) => page.evaluate(() => ({
    frame: document.getElementById('frame').dataset.focus,
    frame_shown: !document.getElementById('frame').hidden,
    keys: document.getElementById('keys').disabled,
    again: document.getElementById('again').hidden,
    status: document.getElementById('status').dataset.status ?? null,
}));

test("where the program's instance cannot be made, at the first run or a later one, the status line says why and the frame is not lit", async () => {
    for (const nth of [1, 3]) {
        const { page, errors, close } = await with_early_script(refuse_instance, nth);
        for (let run = 1; run < nth; ++run) {
            await mode_is(page, 'line');
            await page.keyboard.type('65');
            await page.keyboard.press('Enter');
            await mode_is(page, 'key');
            await page.keyboard.press('KeyK');
            await status_shown(page);
            await page.waitForFunction(() => document.getElementById('status').dataset.status === '0', { timeout: 15000 });
            await page.keyboard.press('Enter');
        }
        await page.waitForFunction((text) => document.getElementById('status').textContent.startsWith(text),
            { timeout: 15000 }, failed);
        assert.match(await page.$eval('#status', (status) => status.textContent), /Out of memory/, `instance ${nth}`);
        assert.deepEqual(await after_failure(page), { frame: 'no', frame_shown: false, keys: true, again: true, status: null },
            `instance ${nth}: no frame, no keys, no next run offered`);
        assert.deepEqual([errors, await page.evaluate(() => window.uncaught)], [[], []],
            `instance ${nth}: no error left uncaught`);
        await page.screenshot({ path: `${screenshot_dir}/instance-refused-${nth}.png` });
        await close();
    }
});

test("in a browser that allows the program's instance no memory, the status line says why",
    { skip: browser_name !== 'chromium' && `${browser_name} has no switch for WebAssembly's memory` }, async () => {
    const bare = await launch(browser_name, 'memory');
    try {
        const { page, errors } = await open_tab(bare, url_of(servers.plain));
        await page.waitForFunction((text) => document.getElementById('status').textContent.startsWith(text),
            { timeout: 15000 }, failed);
        assert.deepEqual(await after_failure(page), { frame: 'no', frame_shown: false, keys: true, again: true, status: null });
        assert.deepEqual(errors, []);
        assert.deepEqual(await page.evaluate(() => window.uncaught), []);
        await page.screenshot({ path: `${screenshot_dir}/no-memory.png` });
    } finally {
        await bare.close();
    }
});

// What a browser older than the page's oldest lacks, taken away before the
// page runs, and its name on the status line. WebKit's WebDriver runs its
// own scripts in the page with Promise.prototype.finally.
const taken_away = [
    ['Element.replaceChildren', () => delete Element.prototype.replaceChildren],
    ['queueMicrotask', () => delete window.queueMicrotask],
    ['Promise.prototype.finally', () => delete Promise.prototype.finally, 'webkit'],
    ['PointerEvent', () => delete window.PointerEvent],
    ['CSS clamp()', () => {
        const supports = CSS.supports.bind(CSS);
        CSS.supports = (...query) => !query.join(' ').includes('clamp(') && supports(...query);
    }],
];

test('in a browser too old for the page, the status line says what it lacks and which browsers will do', async (t) => {
    for (const [feature, take_away, driver_needs_it] of taken_away) {
        if (driver_needs_it === browser_name) {
            t.diagnostic(`${feature} not taken away: ${browser_name}'s driver needs it`);
            continue;
        }
        const { page, errors, close } = await with_early_script(take_away);
        await status_shown(page);
        await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 15000 });
        assert.equal(await page.$eval('#status', (status) => status.textContent),
            `${why}ia terlalu lama (tiada ${feature}). Gunakan Chrome 86, Edge 86, Firefox 78, Safari 14 atau yang lebih baharu.`);
        assert.deepEqual(await page.evaluate(() => [document.getElementById('frame').hidden,
            document.getElementById('no-script')]), [true, null], `${feature}: no frame, nor the line for no script`);
        assert.deepEqual([errors, await page.evaluate(() => window.uncaught)], [[], []], feature);
        await page.screenshot({ path: `${screenshot_dir}/too-old-${feature.replace(/\W+/g, '-')}.png` });
        await close();
    }
});
