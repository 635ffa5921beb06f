// The page in a real browser, as a user gets it: keys typed, the screen's
// cells (text and attribute) and the cursor read back through the DOM.
//
//   node tests/web/page.test.mjs chromium|firefox build-web/timbang.html SCREENSHOT_DIR
//
// Exits with 77 (skipped, for CTest) when the browser or puppeteer-core is
// missing. Each state is polled for, never waited for with a sleep; a
// screenshot of each is saved in SCREENSHOT_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launch } from './browsers.mjs';
import { serve } from './static_server.mjs';

const [browser_name, page_file, screenshot_dir] = process.argv.slice(2);
if (!browser_name || !page_file || !screenshot_dir) {
    console.error('usage: page.test.mjs chromium|firefox PAGE SCREENSHOT_DIR');
    process.exit(2);
}

const browser = await launch(browser_name);
if (typeof browser === 'string') {
    console.log(`skipped: ${browser}`);
    process.exit(77);
}

let server;
before(async () => {
    server = await serve(dirname(resolve(page_file)));
    mkdirSync(screenshot_dir, { recursive: true });
});
after(async () => {
    await browser.close();
    await server.close();
});

const page_url = (query = '') => `${server.url}/${basename(page_file)}${query}`;

// The texts of a run, as the program writes them.
const stars = (n) => '*'.repeat(n);
const title = [stars(48), 'Ini adalah program untuk menimbang berat anda!!', stars(48)];
const prompt = 'Masukkan berat anda dalam (cm): ';
const verdicts = {
    light: '!!Keputusanya  Mak oi.. ringannye!!',
    passable: '!! Keputusanya  Boleh tahan aa',
    great: '!! Keputusanya  pergh.. caya lah',
    heavy: '!! Keputusanya  Berat nie woii',
    not_a_number: '!! Berat tidak sah: itu bukan nombor',
    no_weight: '!! Tiada berat dimasukkan',
};

// The screen of a run that has reached the key wait, row by row.
function finished_screen(echo, line) {
    const rows = [...title, prompt + echo, '', line, '', '', '', '', '', ' Design by zUq', '', '',
        stars(49), 'Terima Kasih Kerana Menggunakan Program ini :)', stars(49)];
    while (rows.length < 25) {
        rows.push('');
    }
    return rows.map((row) => row.padEnd(80));
}

async function read_screen(page) {
    return page.evaluate(() => {
        const rows = [...document.querySelectorAll('#screen .row')];
        const cursor = document.querySelector('#screen .cursor');
        return {
            text: rows.map((row) => row.textContent),
            attributes: rows.map((row) =>
                [...row.children].flatMap((span) => Array(span.textContent.length).fill(span.dataset.attr))),
            cursor: [Number(cursor.dataset.row), Number(cursor.dataset.col)],
            mode: document.getElementById('screen').dataset.mode,
        };
    });
}

const mode_is = (page, mode) =>
    page.waitForFunction((m) => document.getElementById('screen').dataset.mode === m, { timeout: 15000 }, mode);

const run_ended = (page) =>
    page.waitForFunction(() => document.getElementById('status').dataset.status !== undefined, { timeout: 15000 });

async function ended_with(page, status, message) {
    await run_ended(page);
    assert.equal(await page.$eval('#status', (s) => s.dataset.status), String(status), message);
}

// One round trip through the page's event loop: whatever a key set going
// (the program resuming, a redraw) has run by then.
const settle = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 0)));

async function open_page(query = '', url = page_url(query)) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const errors = [];
    const requests = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(url);
    await mode_is(page, 'line');
    return { page, errors, requests };
}

async function shot(page, name) {
    await page.screenshot({ path: `${screenshot_dir}/${name}.png` });
}

async function type_entry(page, keys) {
    for (const key of keys) {
        if (key === 'Ctrl-Z') {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyZ');
            await page.keyboard.up('Control');
        } else if (key.length > 1) {
            await page.keyboard.press(key);
        } else {
            await page.keyboard.type(key);
        }
    }
}

function assert_all_cells(screen, attribute) {
    for (let r = 0; r < 25; ++r) {
        assert.equal(screen.text[r].length, 80, `row ${r} has 80 cells`);
        assert.deepEqual(screen.attributes[r], Array(80).fill(attribute), `row ${r} in ${attribute}`);
    }
}

test('the prompt stands before anything is typed, the cursor after its blank', async () => {
    const { page, errors, requests } = await open_page();
    // The WebAssembly comes from a data: URL inside the page.
    assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [page_url()],
        'the page is the only file it loads');
    const screen = await read_screen(page);
    assert.deepEqual(screen.text.slice(0, 4), [...title, prompt].map((row) => row.padEnd(80)));
    assert.ok(screen.text.slice(4).every((row) => row === ' '.repeat(80)), 'nothing below the prompt');
    assert_all_cells(screen, '07');
    assert.deepEqual(screen.cursor, [3, prompt.length]);
    assert.equal(await page.$eval('#keys', (field) => field === document.activeElement), true,
        'the keys go to the screen from the start');
    await shot(page, 'prompt');
    // A selection made with the mouse takes the focus away; typing still
    // reaches the program.
    await page.mouse.click(5, 5);
    assert.equal(await page.$eval('#keys', (field) => field === document.activeElement), false);
    await page.keyboard.type('7');
    await page.waitForFunction((text) => document.querySelectorAll('#screen .row')[3].textContent.startsWith(text),
        { timeout: 15000 }, `${prompt}7`);
    assert.deepEqual(errors, []);
    await page.close();
});

test('each entry, typed with an edit: its line, its status', async () => {
    const rows = [
        { keys: ['4', '9', 'Backspace', '0', 'Enter'], echo: '40', line: verdicts.passable, status: 0, name: 'verdict-40' },
        { keys: ['7', '0', 'x', 'Backspace', 'Enter'], echo: '70', line: verdicts.great, status: 0, name: 'verdict-70' },
        { keys: ['1', '0', '0', 'Enter'], echo: '100', line: verdicts.heavy, status: 0, name: 'verdict-100' },
        { keys: ['3', '9', '.', '9', 'Enter'], echo: '39.9', line: verdicts.light, status: 0, name: 'verdict-39.9' },
        { keys: ['a', 'b', 'c', 'Enter'], echo: 'abc', line: verdicts.not_a_number, status: 1, name: 'abc' },
        // Ctrl-Z, taken back and typed again: its echo is two cells.
        { keys: ['Ctrl-Z', 'Backspace', 'Ctrl-Z', 'Enter'], echo: '^Z', line: verdicts.no_weight, status: 1, name: 'ctrl-z' },
    ];
    for (const row of rows) {
        const { page, errors } = await open_page();
        await type_entry(page, row.keys);
        await mode_is(page, 'key');
        const screen = await read_screen(page);
        assert.deepEqual(screen.text, finished_screen(row.echo, row.line), row.name);
        assert.deepEqual(screen.cursor, [17, 0], row.name);
        await shot(page, row.name);
        await page.keyboard.press(' ');
        await ended_with(page, row.status, row.name);
        assert.deepEqual(errors, [], row.name);
        await page.close();
    }
});

test('keys before the wait, a modifier and a held key do not end it; one fresh key does', async () => {
    for (const key of ['KeyQ', 'Ctrl-C', 'ArrowUp']) {
        const { page } = await open_page();
        // The rest of the line after the number, and the Enter held down
        // until it repeats.
        await page.keyboard.type('65abc');
        await page.keyboard.down('Enter');
        await mode_is(page, 'key');
        await page.keyboard.down('Enter');
        await page.keyboard.up('Enter');
        await page.keyboard.press('Shift');
        await settle(page);
        const waiting = await read_screen(page);
        assert.equal(waiting.mode, 'key', `${key}: still waiting`);
        assert.deepEqual(waiting.text, finished_screen('65abc', verdicts.passable), `${key}: nothing cleared`);
        if (key === 'Ctrl-C') {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyC');
            await page.keyboard.up('Control');
        } else {
            await page.keyboard.press(key);
        }
        await run_ended(page);
        const cleared = await read_screen(page);
        assert.ok(cleared.text.every((row) => row === ' '.repeat(80)), `${key}: the screen cleared`);
        await page.close();
    }
});

test('a phone: a tap brings the keys back, and text from its on-screen keyboard', async () => {
    const { page, errors } = await open_page();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#screen');
    assert.equal(await page.$eval('#keys', (field) => field === document.activeElement), true, 'the tap focused the keys');
    // An on-screen keyboard sends text, not keys with names (Firefox's driver
    // takes one character at a time).
    for (const c of '99.999999') {
        await page.keyboard.sendCharacter(c);
    }
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('99.999999', verdicts.heavy));
    await shot(page, 'phone');
    await page.keyboard.sendCharacter('k');
    await ended_with(page, 0);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a line longer than a block is handed over in parts', async () => {
    const { page } = await open_page();
    // 520 blanks and the number: the program takes 512 bytes at a time.
    await page.keyboard.type(`${' '.repeat(520)}65`);
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    const screen = await read_screen(page);
    assert.ok(screen.text.includes(verdicts.passable.padEnd(80)), 'the number after the first block was read');
    await page.keyboard.press('KeyQ');
    await ended_with(page, 0);
    await page.close();
});

test('past the last row the screen scrolls: blank lines before the entry', async () => {
    const { page } = await open_page();
    // Each Enter on an empty line is passed over by the reader, which reads on.
    for (let i = 0; i < 25; ++i) {
        await page.keyboard.press('Enter');
    }
    await type_entry(page, ['6', '5', 'Enter']);
    await mode_is(page, 'key');
    const screen = await read_screen(page);
    const tail = finished_screen('', verdicts.passable).slice(3, 17);
    tail[0] = '65'.padEnd(80);
    const blank = ' '.repeat(80);
    assert.deepEqual(screen.text, [...Array(10).fill(blank), ...tail, blank]);
    assert.deepEqual(screen.cursor, [24, 0]);
    assert_all_cells(screen, '07');
    await shot(page, 'scrolled');
    await page.close();
});

test('the colours the page is given: ?warna=XX, or 07', async () => {
    const rows = [['?warna=1F', '1F'], ['?warna=f0', 'F0'], ['?warna=4e', '4E'], ['', '07'],
        // Refused, as `color` refuses them: equal digits, and what is not two hex digits.
        ['?warna=11', '07'], ['?warna=1', '07'], ['?warna=1FF', '07'], ['?warna=G1', '07']];
    for (const [query, attribute] of rows) {
        const { page } = await open_page(query);
        assert_all_cells(await read_screen(page), attribute);
        await page.close();
    }
});

test('the clear in ?warna=1F: every cell blank in 1F, the cursor at the top left', async () => {
    const { page } = await open_page('?warna=1F');
    assert_all_cells(await read_screen(page), '1F');
    await shot(page, 'warna-1F-prompt');
    await type_entry(page, ['6', '5', 'Enter']);
    await mode_is(page, 'key');
    const before_key = await read_screen(page);
    assert_all_cells(before_key, '1F');
    await shot(page, 'warna-1F-wait');
    await page.keyboard.press('KeyK');
    await run_ended(page);
    const screen = await read_screen(page);
    assert_all_cells(screen, '1F');
    assert.ok(screen.text.every((row) => row === ' '.repeat(80)), 'all 2,000 cells blank');
    assert.deepEqual(screen.cursor, [0, 0]);
    await shot(page, 'warna-1F-cleared');
    await page.close();
});

test('the exit status under the screen, and a second run on the cleared screen', async () => {
    const { page, errors } = await open_page();
    await type_entry(page, ['a', 'b', 'c', 'Enter']);
    await mode_is(page, 'key');
    await page.keyboard.press('Enter');
    await run_ended(page);
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'Program tamat dengan status keluar 1.');
    assert.equal(await page.$eval('#again', (b) => b.hidden), false);
    await shot(page, 'ended');

    await page.click('#again');
    await mode_is(page, 'line');
    const second = await read_screen(page);
    assert.deepEqual(second.text.slice(0, 4), [...title, prompt].map((row) => row.padEnd(80)));
    assert.deepEqual(second.cursor, [3, prompt.length]);
    assert.equal(await page.$eval('#status', (s) => s.dataset.status), undefined, 'no status while a run goes on');
    await shot(page, 'second-run');
    await type_entry(page, ['1', '5', '0', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('150', verdicts.heavy));
    await page.keyboard.press('KeyX');
    await ended_with(page, 0);
    assert.deepEqual(errors, []);
    await page.close();
});

test('opened from disk, a whole weighing', async () => {
    const { page, errors } = await open_page('', pathToFileURL(resolve(page_file)).href);
    await type_entry(page, ['7', '2', '.', '5', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('72.5', verdicts.great));
    await shot(page, 'file-wait');
    await page.keyboard.press('Escape');
    await ended_with(page, 0);
    assert.deepEqual(errors, []);
    await page.close();
});
