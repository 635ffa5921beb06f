// Rows of the page's input table (page/page_input.js) in a real browser, as
// a person produces them: held keys at the key wait and at the end of a
// run, the browser's zoom keys at the key wait, the caret's keys and Ctrl-A
// in the entry, pastes of control characters and of 100 KB, and a
// composition ended by the Enter button.
//
//   node tests/web/input.test.mjs chromium|firefox|webkit build-web/timbang.html SCREENSHOT_DIR
//
// Driven as tests/web/page.test.mjs is. What a driver cannot produce, the
// row leaves out, saying so: an input method's composition and a pinch zoom
// need Chromium's devtools protocol. WebKit's keys held down are xdotool's,
// in the X display of xvfb-run. Exits with 77 (skipped, for CTest) when
// the browser or its driver is missing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';

import { browser_test_arguments, launch_or_skip } from './browsers.mjs';
import { serve } from './static_server.mjs';

const { browser_name, page_file, screenshot_dir } = browser_test_arguments();

const browser = await launch_or_skip(browser_name);
const chromium = browser_name === 'chromium';
const webkit = browser_name === 'webkit';

let server;
before(async () => {
    server = await serve(dirname(resolve(page_file)));
    mkdirSync(screenshot_dir, { recursive: true });
});
after(async () => {
    await browser.close();
    await server.close();
});

const transcript = (file) =>
    readFileSync(new URL(`../data/transcripts/${file}`, import.meta.url), 'utf8').split('\n').slice(0, -1);
const prompt = transcript('passable.out')[3];
// Each verdict's line, as the screen shows it.
const verdict = Object.fromEntries(['light', 'passable', 'great', 'heavy'].map((v) => [v, transcript(`${v}.out`)[4]]));
const key_awaited = 'Tekan sebarang kekunci, atau ketik skrin, untuk meneruskan.';

// What the page shows of its input: the screen's rows, its mode, the line
// under it, where the focus is, and the hidden field against the line.
const page_state = (page) => page.evaluate(() => {
    const field = document.getElementById('keys');
    return {
        rows: [...document.querySelectorAll('#screen .row')].map((row) => row.textContent.trimEnd()),
        mode: document.getElementById('screen').dataset.mode,
        status: document.getElementById('status').textContent,
        ended: document.getElementById('status').dataset.status !== undefined,
        focus: document.activeElement?.id ?? '',
        field: [field.value, field.selectionStart, field.selectionEnd],
    };
});

const settle = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 0)));

// Polls until `done` holds for the page's state, and gives the last state read.
async function state_when(page, done, timeout = 15000) {
    const end = Date.now() + timeout;
    let state = await page_state(page);
    while (!done(state) && Date.now() < end) {
        await settle(page);
        state = await page_state(page);
    }
    return state;
}

async function open_page(viewport = { width: 1280, height: 800 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${server.url}/${basename(page_file)}`);
    await state_when(page, (s) => s.mode === 'line');
    // Whether the page left each key to the browser, in the order pressed.
    await page.evaluate(() => {
        window.keys_left = [];
        addEventListener('keydown', (event) => window.keys_left.push([event.key, !event.defaultPrevented, event.repeat]));
    });
    return { page, errors };
}

async function with_keys(page, held, key) {
    for (const k of held) {
        await page.keyboard.down(k);
    }
    await page.keyboard.press(key);
    for (const k of held.reverse()) {
        await page.keyboard.up(k);
    }
}

async function weigh(page, entry) {
    await page.keyboard.type(entry);
    await page.keyboard.press('Enter');
    return state_when(page, (s) => s.mode === 'key');
}

// Holds `key` down until the page has seen five of its repeats, then lets
// it go. WebKit's WebDriver sends no repeats: there the key is held in the
// X server by xdotool, whose own auto-repeat sends them, as a keyboard's
// would (the window has the X focus).
async function hold(page, key) {
    const repeats = () => page.evaluate(() => window.keys_left.filter(([, , repeat]) => repeat).length);
    if (!webkit) {
        await page.keyboard.down(key);
        for (let i = 0; i < 5; ++i) {
            await page.keyboard.down(key);
        }
        await page.keyboard.up(key);
        return repeats();
    }
    const x_key = { Enter: 'Return', ' ': 'space' }[key];
    execFileSync('xdotool', ['keydown', x_key]);
    try {
        const end = Date.now() + 15000;
        while (await repeats() < 5 && Date.now() < end) {
            await settle(page);
        }
    } finally {
        execFileSync('xdotool', ['keyup', x_key]);
    }
    return repeats();
}

test('a key held at the key wait ends it once, and its repeats start no run; a fresh one does', async (t) => {
    if (webkit && spawnSync('xdotool', ['version']).error) {
        t.skip('webkit: xdotool is not installed, and WebDriver sends no repeats');
        return;
    }
    for (const key of ['Enter', ' ']) {
        const name = key === ' ' ? 'Space' : key;
        const { page, errors } = await open_page();
        await weigh(page, '65');
        const repeats = await hold(page, key);
        assert.ok(repeats >= 5, `${name}: held, it repeated: ${repeats} repeats`);
        const still = await state_when(page, (s) => s.ended && s.focus === 'again');
        assert.deepEqual([still.ended, still.mode, still.focus, still.rows.every((row) => row === '')],
            [true, 'idle', 'again', true], `${name}: the wait ended, and its repeats started no run`);
        await settle(page);
        assert.equal((await page_state(page)).mode, 'idle', `${name}: still no run`);
        await page.screenshot({ path: `${screenshot_dir}/held-${name}-ended.png` });
        // A fresh press on the button starts the next run, and types nothing into it.
        await page.keyboard.press(key);
        const next = await state_when(page, (s) => s.mode === 'line' && s.rows[3] === prompt.trimEnd());
        assert.deepEqual([next.mode, next.rows[3], next.rows[4], next.focus], ['line', prompt.trimEnd(), '', 'keys'],
            `${name}: the next run, its entry empty`);
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test("the browser's zoom keys at the key wait are the browser's, and end nothing", async () => {
    const { page, errors } = await open_page();
    await weigh(page, '65');
    await page.evaluate(() => window.keys_left.splice(0));
    for (const key of ['=', '-', '0']) {
        await with_keys(page, ['Control'], key);
    }
    await with_keys(page, ['Control', 'Shift'], '=');
    await settle(page);
    const waiting = await page_state(page);
    assert.deepEqual([waiting.mode, waiting.status, waiting.rows[5]], ['key', key_awaited, verdict.passable],
        'the verdict still stands, awaiting a key');
    const left = await page.evaluate(() => window.keys_left.filter(([key]) => key !== 'Control' && key !== 'Shift'));
    assert.equal(left.length, 4, JSON.stringify(left));
    assert.ok(left.every(([, browsers]) => browsers), `left to the browser: ${JSON.stringify(left)}`);
    await page.keyboard.press('KeyQ');
    const ended = await state_when(page, (s) => s.ended);
    assert.equal(ended.ended, true, 'a key ends the wait');
    assert.deepEqual(errors, []);
    await page.close();
});

test("the caret's keys and Ctrl-A do nothing in the entry: it is edited at its end, as the screen shows it", async () => {
    const { page, errors } = await open_page();
    await page.keyboard.type('65');
    for (const key of ['ArrowLeft', 'ArrowLeft', 'Home']) {
        await page.keyboard.press(key);
    }
    await with_keys(page, ['Shift'], 'ArrowLeft');
    assert.deepEqual((await page_state(page)).field, ['65', 2, 2], "the field's caret still on the drawn cursor");
    await with_keys(page, ['Control'], 'KeyA');
    assert.deepEqual((await page_state(page)).field, ['65', 2, 2], 'nothing selected');
    await page.keyboard.type('7');
    await with_keys(page, ['Control'], 'KeyA');
    await with_keys(page, ['Control'], 'KeyX');
    const typed = await state_when(page, (s) => s.rows[3] === `${prompt}657`);
    assert.equal(typed.rows[3], `${prompt}657`, 'the 7 at the end, nothing cut');
    assert.deepEqual(typed.field, ['657', 3, 3], "the field's caret on the drawn cursor, nothing selected");
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    const weighed = await state_when(page, (s) => s.mode === 'key');
    assert.deepEqual([weighed.rows[3], weighed.rows[5]], [`${prompt}65`, verdict.passable]);
    assert.deepEqual(errors, []);
    await page.close();
});

// Puts `text` on the clipboard with the browser's own copy, from a field put
// in the page for it, and pastes it with Ctrl-V.
async function paste(page, text) {
    await page.evaluate((value) => {
        const source = document.createElement('textarea');
        source.id = 'copied';
        source.value = value;
        document.body.append(source);
        source.select();
    }, text);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC', chromium ? { commands: ['copy'] } : {});
    await page.evaluate(() => {
        document.getElementById('copied').remove();
        document.getElementById('keys').focus();
    });
    await page.keyboard.press('KeyV', chromium ? { commands: ['paste'] } : {});
    await page.keyboard.up('Control');
}

test('a paste is the bytes the program reads: a tab stops the number; 100 KB is said once, briefly', async () => {
    const cases = [
        // From a pipe, the program stops at the tab: 6.
        { name: 'tab', text: '6\t5\n', row: `${prompt}6\u25cb5`, verdict: verdict.light },
        // Leading zeros across the blocks of 512 bytes: 65.
        { name: '100KB', text: `${'0'.repeat(99998)}65\n`, verdict: verdict.passable,
            said: `100000 aksara ditaip: ${'0'.repeat(20)}\u2026` },
    ];
    for (const row of cases) {
        const { page, errors } = await open_page();
        await page.evaluate(() => {
            window.said = [];
            new MutationObserver((changes) => {
                for (const change of changes) {
                    window.said.push(...[...change.addedNodes].map((node) => node.textContent));
                }
            }).observe(document.getElementById('log'), { childList: true });
        });
        await paste(page, row.text);
        const weighed = await state_when(page, (s) => s.mode === 'key' && s.rows.includes(row.verdict), 60000);
        assert.ok(weighed.rows.includes(row.verdict), `${row.name}: the verdict: ${JSON.stringify(weighed.rows)}`);
        if (row.row) {
            assert.equal(weighed.rows[3], row.row, `${row.name}: the echo, the tab as the screen draws it`);
        }
        await page.screenshot({ path: `${screenshot_dir}/paste-${row.name}.png` });
        const said = await page.evaluate(() => window.said);
        if (row.said) {
            assert.deepEqual(said.filter((text) => text.includes('aksara')), [row.said], `${row.name}: said once, briefly`);
            assert.ok(said.every((text) => text.length < 100), `${row.name}: nothing long said`);
        }
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test('a tap on the Enter button while the input method composes: the line is what is seen, and a late commit ends nothing', async (t) => {
    if (!chromium) {
        t.skip(`${browser_name}: its driver has no input method to drive`);
        return;
    }
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const cases = [
        { name: '65 composing', committed: '', composing: '65', entry: '65', verdict: verdict.passable },
        { name: '6 committed, 5 composing', committed: '6', composing: '5', entry: '65', verdict: verdict.passable },
    ];
    for (const row of cases) {
        const { page, errors } = await open_page(phone);
        const cdp = await page.createCDPSession();
        await page.tap('#screen');
        if (row.committed !== '') {
            await cdp.send('Input.insertText', { text: row.committed });
        }
        await cdp.send('Input.imeSetComposition', { text: row.composing, selectionStart: row.composing.length,
            selectionEnd: row.composing.length });
        await settle(page);
        assert.equal((await page_state(page)).rows[3], `${prompt}${row.committed}`.trimEnd(),
            `${row.name}: the composition not yet typed`);
        await page.evaluate(() => {
            window.composition_ends = 0;
            document.getElementById('keys').addEventListener('compositionend', () => ++window.composition_ends);
        });
        await page.tap('#enter');
        const weighed = await state_when(page, (s) => s.mode === 'key');
        assert.equal(await page.evaluate(() => window.composition_ends), 1, `${row.name}: the input method stopped composing`);
        assert.deepEqual([weighed.rows[3], weighed.rows[4], weighed.rows[5]], [`${prompt}${row.entry}`, '', row.verdict],
            `${row.name}: the entry and its verdict`);
        await page.screenshot({ path: `${screenshot_dir}/composed-enter-${row.committed || 'none'}.png` });
        // Whatever the input method still sends ends nothing.
        await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
        await settle(page);
        await settle(page);
        const waiting = await page_state(page);
        assert.deepEqual([waiting.mode, waiting.rows[5]], ['key', row.verdict], `${row.name}: still at the key wait`);
        await page.tap('#screen');
        assert.equal((await state_when(page, (s) => s.ended)).ended, true, `${row.name}: a tap ends it`);
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test('zoomed in by a pinch on a phone, what is seen follows the entry as it is typed', async (t) => {
    if (!chromium) {
        t.skip(`${browser_name}: its driver cannot zoom the page as a pinch does`);
        return;
    }
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    // The cursor's cell against what is seen of the page, to within a CSS
    // pixel: the browser puts what is seen on whole device pixels.
    const cursor_seen = (page) => page.evaluate(() => {
        const cell = document.querySelector('#screen .cursor').getBoundingClientRect();
        const v = visualViewport;
        return cell.left >= v.offsetLeft - 1 && cell.right <= v.offsetLeft + v.width + 1
            && cell.top >= v.offsetTop - 1 && cell.bottom <= v.offsetTop + v.height + 1;
    });
    for (const scale of [2, 3]) {
        const { page, errors } = await open_page(phone);
        const cdp = await page.createCDPSession();
        await page.tap('#screen');
        await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale });
        for (const [n, c] of [...'65.500001'].entries()) {
            await page.keyboard.sendCharacter(c);
            await page.waitForFunction((length) => document.querySelector('#screen .cursor').dataset.col === String(length),
                { timeout: 15000 }, prompt.length + n + 1);
            const end = Date.now() + 5000;
            let seen = await cursor_seen(page);
            while (!seen && Date.now() < end) {
                await settle(page);
                seen = await cursor_seen(page);
            }
            assert.ok(seen, `at ${scale}x, after ${n + 1} characters: the cursor in view`);
        }
        await page.screenshot({ path: `${screenshot_dir}/pinch-${scale}x.png` });
        assert.deepEqual(errors, []);
        await page.close();
    }
});
