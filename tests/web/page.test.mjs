// The page in a real browser, as a user gets it: keys typed, the screen's
// cells (text and attribute) and the cursor read back through the DOM, what
// the live regions receive, and the pixels of screenshots where the fault is
// in what is drawn.
//
//   node tests/web/page.test.mjs chromium|firefox|webkit build-web/timbang.html SCREENSHOT_DIR
//
// Chromium and Firefox are driven by puppeteer-core, WebKit over WebDriver
// (tests/web/webdriver.mjs, under xvfb-run). A case that needs what a
// browser's driver cannot do (the devtools protocol, a zoom or a phone
// emulated, taps) skips that part in it, saying so. Exits with 77 (skipped,
// for CTest) when the browser, its driver, puppeteer-core or axe-core is
// missing. Each state is polled for, never waited for with a sleep; a
// screenshot of each is saved in SCREENSHOT_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, dirname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { browser_test_arguments, launch_or_skip } from './browsers.mjs';
import { serve } from './static_server.mjs';

const { browser_name, page_file, screenshot_dir } = browser_test_arguments();

let axe_source;
try {
    axe_source = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
} catch {
    console.log('skipped: axe-core is not installed (npm ci in the source tree)');
    process.exit(77);
}

const browser = await launch_or_skip(browser_name);

const chromium = browser_name === 'chromium';
const webkit = browser_name === 'webkit';
// What the browser's driver can do.
const can = {
    cdp: chromium,
    emulate: !webkit,      // a viewport's device pixel ratio, a phone, a zoom
    touch: !webkit,        // taps
    page_events: !webkit,  // the page's errors and requests as events
};

// A page that embeds the program's in a frame, beside a search box that has
// the focus: written next to the page, so that the frame is of the same
// origin and the host can read it.
const host_file = resolve(dirname(resolve(page_file)), `frame-host-${browser_name}.html`);

let server;
before(async () => {
    server = await serve(dirname(resolve(page_file)));
    mkdirSync(screenshot_dir, { recursive: true });
    writeFileSync(host_file, `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>A page with the program in a frame</title></head>
<body><input id="search" autofocus aria-label="Search">
<iframe id="embedded" src="${basename(page_file)}" width="300" height="150" title="timbang"></iframe></body></html>
`);
});
after(async () => {
    rmSync(host_file, { force: true });
    await browser.close();
    await server.close();
});

const page_url = (query = '') => `${server.url}/${basename(page_file)}${query}`;

// The lines of a whole run of each outcome, from its exact bytes in
// tests/data/transcripts. The page shows both streams on its screen, so a run
// with a message shows it in the verdict line's place, as one file taking both
// does.
const transcript = (file) =>
    readFileSync(new URL(`../data/transcripts/${file}`, import.meta.url), 'utf8').split('\n').slice(0, -1);
const verdicts = {
    light: transcript('light.out'),
    passable: transcript('passable.out'),
    great: transcript('great.out'),
    heavy: transcript('heavy.out'),
    not_a_number: transcript('not_a_number.both'),
    no_weight: transcript('no_weight.both'),
};
// The title frame and the prompt, on whose line (the fourth) the entry is typed.
const title = verdicts.passable.slice(0, 3);
const prompt = verdicts.passable[3];
const key_awaited = 'Tekan sebarang kekunci, atau ketik skrin, untuk meneruskan.';
// The line under the screen when a run has ended, and the keys' field's name then.
const ended_text = (status) =>
    `Program tamat dengan status keluar ${status}. Tekan Enter, atau ketik Timbang lagi, untuk menimbang sekali lagi.`;
const keys_unused = 'Papan kekunci: tiada program berjalan';

// The screen of a run that has reached the key wait, row by row: the run's
// lines, the entry's echo on the prompt's, and the line its Enter ends.
function finished_screen(echo, run) {
    const rows = [...run.slice(0, 3), run[3] + echo, '', ...run.slice(4)];
    while (rows.length < 25) {
        rows.push('');
    }
    return rows.map((row) => row.padEnd(80));
}

// The 16 colours of the PC, by number.
const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// The screen as its rows' text, each cell's attribute (two hex digits, from
// the colours the browser computes for it, or '?' for a colour not in the
// palette), the cursor's place and the keyboard's mode.
async function read_screen(page) {
    return page.evaluate((colours) => {
        // Colours as the browser gives them back, to their numbers.
        const probe = document.createElement('div');
        document.body.append(probe);
        const numbers = new Map(colours.map((colour, n) => {
            probe.style.color = colour;
            return [getComputedStyle(probe).color, n];
        }));
        probe.remove();
        const attribute = (span) => {
            const style = getComputedStyle(span);
            const fg = numbers.get(style.color);
            const bg = numbers.get(style.backgroundColor);
            return fg === undefined || bg === undefined ? '?' : ((bg << 4) | fg).toString(16).padStart(2, '0').toUpperCase();
        };
        const rows = [...document.querySelectorAll('#screen .row')];
        const cursor = document.querySelector('#screen .cursor');
        return {
            text: rows.map((row) => row.textContent),
            attributes: rows.map((row) =>
                [...row.children].flatMap((span) => Array(span.textContent.length).fill(attribute(span)))),
            cursor: [Number(cursor.dataset.row), Number(cursor.dataset.col)],
            mode: document.getElementById('screen').dataset.mode,
        };
    }, palette);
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

// Reads `read()` until `done` holds for what it gives, for what the page
// does in a later frame; gives the last reading, done or not, for the
// assertion that follows to show.
async function read_until(page, read, done, timeout = 5000) {
    const end = Date.now() + timeout;
    let value = await read();
    while (!done(value) && Date.now() < end) {
        await settle(page);
        value = await read();
    }
    return value;
}

async function open_page(query = '', url = page_url(query), viewport = { width: 1280, height: 800 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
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

const keys_focused = (page) => page.$eval('#keys', (field) => field === document.activeElement);

// The screen's font size, in CSS and in device pixels.
const font_size = (page, frame = null) => page.evaluate((id) => {
    const view = id === null ? window : document.getElementById(id).contentWindow;
    const css = parseFloat(view.getComputedStyle(view.document.getElementById('screen')).fontSize);
    return { css, device: css * view.devicePixelRatio };
}, frame);

// What the live regions (#log and #status) receive from now on, each as
// [region, text]: what is added to the log, and the status's new text.
async function listen_to_live_regions(page) {
    await page.evaluate(() => {
        window.live_regions = [];
        const log = document.getElementById('log');
        new MutationObserver((changes) => {
            for (const change of changes) {
                for (const node of change.addedNodes) {
                    window.live_regions.push(['log', node.textContent]);
                }
            }
        }).observe(log, { childList: true });
        const status = document.getElementById('status');
        new MutationObserver(() => {
            if (status.textContent !== '') {
                window.live_regions.push(['status', status.textContent]);
            }
        }).observe(status, { childList: true, characterData: true, subtree: true });
    });
}

// Waits until the live regions have received `count` more texts, and returns
// them.
async function live_texts(page, count) {
    await page.waitForFunction((n) => window.live_regions.length >= n, { timeout: 15000 }, count);
    await settle(page);
    return page.evaluate(() => window.live_regions.splice(0));
}

// Counts the pixels of a screenshot, within the element `selector` (inset by
// `inset` CSS pixels: the frame's rounded corners), for which `test(r, g, b)`
// holds, and how many colours there are: done in the page, which decodes
// the image itself.
async function count_pixels(page, selector, test_source, inset = 3) {
    const png = await page.screenshot({ encoding: 'base64' });
    return page.evaluate(async (image_data, sel, source, edge) => {
        const image = new Image();
        image.src = `data:image/png;base64,${image_data}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const scale = image.width / innerWidth;
        // The element as far as it is seen: within the frame's scrolled view
        // and the window.
        const box = document.querySelector(sel).getBoundingClientRect();
        const frame = document.getElementById('frame');
        const view = frame.getBoundingClientRect();
        const seen_left = view.left + frame.clientLeft;
        const seen_top = view.top + frame.clientTop;
        const left = Math.ceil((Math.max(0, box.left, seen_left) + edge) * scale);
        const top = Math.ceil((Math.max(0, box.top, seen_top) + edge) * scale);
        const right = Math.floor((Math.min(innerWidth, box.right, seen_left + frame.clientWidth) - edge) * scale);
        const bottom = Math.floor((Math.min(innerHeight, box.bottom, seen_top + frame.clientHeight) - edge) * scale);
        const pixels = context.getImageData(left, top, right - left, bottom - top).data;
        const test = new Function('r', 'g', 'b', `return ${source};`);
        let count = 0;
        const colours = new Set();
        for (let i = 0; i < pixels.length; i += 4) {
            if (test(pixels[i], pixels[i + 1], pixels[i + 2])) {
                ++count;
            }
            colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        }
        return { count, of: pixels.length / 4, colours: colours.size };
    }, png, selector, test_source, inset);
}

// axe-core's WCAG 2.1 A and AA rules on the page as it stands: the
// violations, each with the elements it found.
async function axe_violations(page) {
    await page.evaluate(axe_source);
    const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    return violations;
}

test('the prompt stands before anything is typed, the cursor after its blank', async () => {
    const { page, errors, requests } = await open_page();
    if (can.page_events) {
        // The WebAssembly comes from a data: URL inside the page.
        assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [page_url()],
            'the page is the only file it loads');
    } else {
        assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)), [],
            'the page loads no other file');
    }
    const screen = await read_screen(page);
    assert.deepEqual(screen.text.slice(0, 4), [...title, prompt].map((row) => row.padEnd(80)));
    assert.ok(screen.text.slice(4).every((row) => row === ' '.repeat(80)), 'nothing below the prompt');
    assert_all_cells(screen, '07');
    assert.deepEqual(screen.cursor, [3, prompt.length]);
    assert.equal(await keys_focused(page), true, 'the keys go to the screen from the start');
    await shot(page, 'prompt');
    // A click beside the screen takes the focus away from the field; typing
    // still reaches the program.
    await page.mouse.click(5, 5);
    assert.equal(await keys_focused(page), false);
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

test('a phone: readable text, a keyboard for numbers, room at the edges, a tap for the key', async (t) => {
    const phone = can.emulate
        ? { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
        : { width: 390, height: 844 };
    const { page, errors } = await open_page('', page_url(), phone);
    const width = await page.evaluate(() => innerWidth);
    if (width !== phone.width) {
        t.diagnostic(`${browser_name}: the narrowest window is ${width} pixels wide`);
    }
    const font = await font_size(page);
    assert.ok(font.css >= 12, `the screen's text at ${font.css} CSS px, at least 12`);
    assert.equal(await page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight), true,
        'the page fits: no scroll');
    assert.deepEqual(await page.$eval('#keys', (field) => ['inputmode', 'enterkeyhint', 'autocorrect'].map((a) => field.getAttribute(a))),
        ['decimal', 'enter', 'off'], 'a keyboard for numbers, without prediction');
    await shot(page, 'phone-prompt');
    if (!can.touch) {
        t.diagnostic(`${browser_name}: no taps through WebDriver; the phone's keyboard and taps left out`);
        await page.close();
        return;
    }
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#screen');
    assert.equal(await keys_focused(page), true, 'the tap focused the keys');
    // An on-screen keyboard sends text, not keys with names (Firefox's driver
    // takes one character at a time).
    for (const c of '99.999999') {
        await page.keyboard.sendCharacter(c);
    }
    if (await page.$eval('#enter', (button) => getComputedStyle(button).display !== 'none')) {
        // A touch screen's own Enter, for number keyboards without one.
        await page.tap('#enter');
        assert.equal(await keys_focused(page), true, 'the keys keep the focus');
    } else {
        assert.notEqual(browser_name, 'chromium', 'Chromium emulates a touch screen: the Enter button is there');
        await page.keyboard.press('Enter');
    }
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('99.999999', verdicts.heavy));
    assert.equal(await page.$eval('#status', (s) => s.textContent), key_awaited, 'the page says what it awaits');
    await shot(page, 'phone-wait');
    // The key is a tap.
    await page.tap('#screen');
    await ended_with(page, 0);
    // Landscape, the on-screen keyboard up; and 320 pixels wide, where the
    // status line and the button keep off the edges.
    await page.setViewport({ ...phone, width: 844, height: 200 });
    const landscape = await font_size(page);
    assert.ok(landscape.css >= 12, `landscape with the keyboard up: ${landscape.css} CSS px`);
    await page.setViewport({ ...phone, width: 320, height: 640 });
    const edges = await page.evaluate(() => ['#status', '#again'].map((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return [box.left, innerWidth - box.right];
    }));
    for (const [left, right] of edges) {
        assert.ok(left >= 8 && right >= 8, `the end line's room at the edges: ${left}, ${right}`);
    }
    await shot(page, 'phone-320-ended');
    assert.deepEqual(errors, []);
    await page.close();
});

// Where the Enter button stands against the cursor and what is seen of the
// page (the visual viewport): its box wholly in view, and next to the
// entry (within 8 CSS pixels of the cursor's cell each way, not over its row).
const place_of_enter = (page) => page.evaluate(() => {
    const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    const button = box(document.getElementById('enter').getBoundingClientRect());
    const cursor = box(document.querySelector('#screen .cursor').getBoundingClientRect());
    const v = visualViewport;
    const view = { left: v.offsetLeft, top: v.offsetTop, right: v.offsetLeft + v.width, bottom: v.offsetTop + v.height };
    const in_view = button.right > button.left && button.left >= view.left - 0.5 && button.right <= view.right + 0.5
        && button.top >= view.top - 0.5 && button.bottom <= view.bottom + 0.5;
    const apart_x = Math.max(0, button.left - cursor.right, cursor.left - button.right);
    const apart_y = Math.max(0, button.top - cursor.bottom, cursor.top - button.bottom);
    const off_the_row = button.top >= cursor.bottom - 0.5 || button.bottom <= cursor.top + 0.5;
    return { in_view, next_to_entry: apart_x <= 8 && apart_y <= 8 && off_the_row, button, cursor, view };
});

test('a phone with its keyboard up: the Enter button next to the entry, wholly in view; a tap on it weighs', async (t) => {
    // Each phone's window, its height with the on-screen keyboard up, and
    // the empty lines entered before the entry, which take the cursor down.
    const phones = [
        { width: 375, height: 667, keyboard_up: 363, empty_lines: 0 },
        { width: 360, height: 640, keyboard_up: 350, empty_lines: 0 },
        { width: 320, height: 568, keyboard_up: 308, empty_lines: 0 },
        { width: 844, height: 390, keyboard_up: 200, empty_lines: 0 },  // on its side
        // The cursor's row low in what is seen: the button over the row.
        { width: 844, height: 390, keyboard_up: 200, empty_lines: 7 },
    ];
    for (const phone of phones) {
        const device = can.emulate ? { deviceScaleFactor: 2, isMobile: true, hasTouch: true } : {};
        const { page, errors } = await open_page('', page_url(), { width: phone.width, height: phone.height, ...device });
        const name = `${phone.width}x${phone.height}, ${phone.keyboard_up} with the keyboard up, `
            + `${phone.empty_lines} empty lines`;
        if (!await page.evaluate(() => matchMedia('(pointer: coarse)').matches)) {
            t.diagnostic(`${browser_name}: no touch screen's style to emulate; the button shown as that style shows it`);
            await page.evaluate(() => {
                const style = document.createElement('style');
                style.textContent = '@media all { #enter:not([hidden]) { display: block; } }';
                document.head.append(style);
            });
        }
        await page.evaluate(() => document.activeElement.blur());
        // A tap where the screen is seen: a driver's tap on the element
        // would scroll its middle into view first.
        const [x, y] = await page.evaluate(() => {
            const box = document.querySelectorAll('#screen .row')[8].getBoundingClientRect();
            return [box.left + 40, box.top + box.height / 2];
        });
        await (can.touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
        assert.equal(await keys_focused(page), true, `${name}: the tap focused the keys`);
        await page.setViewport({ width: phone.width, height: phone.keyboard_up, ...device });
        const seen = await page.evaluate(() => [innerWidth, Math.round(visualViewport.height)]);
        if (seen[0] !== phone.width || seen[1] !== phone.keyboard_up) {
            t.diagnostic(`${browser_name}: ${name}: the nearest window is ${seen.join('x')}`);
        }
        for (let i = 0; i < phone.empty_lines; ++i) {
            await page.keyboard.press('Enter');
        }
        for (const c of '72') {
            await page.keyboard.sendCharacter(c);
        }
        const entry_row = 3 + phone.empty_lines;
        const echo = `${phone.empty_lines === 0 ? prompt : ''}72`.padEnd(80);
        await page.waitForFunction((r, row) => document.querySelectorAll('#screen .row')[r].textContent === row,
            { timeout: 15000 }, entry_row, echo);
        // Placed once the page is laid out anew, in the next frame.
        const place = await read_until(page, () => place_of_enter(page), (p) => p.in_view && p.next_to_entry);
        assert.ok(place.in_view, `${name}: the button wholly in view: ${JSON.stringify(place)}`);
        assert.ok(place.next_to_entry, `${name}: the button next to the entry: ${JSON.stringify(place)}`);
        await shot(page, `phone-keyboard-up-${phone.width}x${phone.keyboard_up}-${phone.empty_lines}`);
        await (can.touch ? page.tap('#enter') : page.click('#enter'));
        await mode_is(page, 'key');
        const screen = await read_screen(page);
        assert.deepEqual(screen.text.slice(entry_row, entry_row + 3), [echo, ...['', verdicts.great[4]].map((row) => row.padEnd(80))],
            `${name}: the verdict`);
        assert.equal(await keys_focused(page), true, `${name}: the keys keep the focus`);
        assert.equal(await page.$eval('#enter', (button) => button.getBoundingClientRect().width), 0,
            `${name}: no Enter button at the key wait`);
        assert.deepEqual(errors, [], name);
        await page.close();
    }
});

test("an on-screen keyboard's composition is typed once; its deletion erases", async (t) => {
    if (!can.cdp) {
        t.skip(`${browser_name}: no input method to drive`);
        return;
    }
    const { page, errors } = await open_page();
    const cdp = await page.createCDPSession();
    // A key without a name, as Android keyboards send, then its text composed
    // and committed.
    const unnamed_key = async (commands = []) => {
        for (const type of ['rawKeyDown', 'keyUp']) {
            await cdp.send('Input.dispatchKeyEvent', { type, key: 'Unidentified', keyCode: 229, windowsVirtualKeyCode: 229, commands });
        }
    };
    await unnamed_key();
    await cdp.send('Input.imeSetComposition', { text: '6', selectionStart: 1, selectionEnd: 1 });
    await unnamed_key();
    await cdp.send('Input.imeSetComposition', { text: '65', selectionStart: 2, selectionEnd: 2 });
    await settle(page);
    assert.equal((await read_screen(page)).text[3], prompt.padEnd(80), 'nothing typed while it composes');
    await cdp.send('Input.insertText', { text: '65' });
    await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[3].textContent === row,
        { timeout: 15000 }, `${prompt}65`.padEnd(80));
    // A deletion that comes only as the field's editing, then a digit.
    await unnamed_key(['deleteBackward']);
    await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[3].textContent === row,
        { timeout: 15000 }, `${prompt}6`.padEnd(80));
    await unnamed_key();
    await cdp.send('Input.insertText', { text: '9' });
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('69', verdicts.passable));
    await shot(page, 'composed');
    await unnamed_key();
    await ended_with(page, 0);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a line longer than a block is handed over in parts, and its rest never reaches the next run', async () => {
    const { page } = await open_page();
    // 520 blanks and the number: the program takes 512 bytes at a time.
    await page.keyboard.type(`${' '.repeat(520)}65`);
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    assert.ok((await read_screen(page)).text.includes(verdicts.passable[4].padEnd(80)), 'the number after the first block was read');
    await page.keyboard.press('KeyQ');
    await ended_with(page, 0);

    // The number read from the first block, the rest of the line left unread.
    await page.click('#again');
    await mode_is(page, 'line');
    await page.keyboard.type(`65${' '.repeat(520)}70`);
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    assert.ok((await read_screen(page)).text.includes(verdicts.passable[4].padEnd(80)));
    await page.keyboard.press('KeyQ');
    await ended_with(page, 0);
    await page.click('#again');
    await page.waitForFunction(() => ['line', 'key'].includes(document.getElementById('screen').dataset.mode),
        { timeout: 15000 });
    await settle(page);
    const second = await read_screen(page);
    assert.equal(second.mode, 'line', 'the next run waits for its own entry');
    assert.deepEqual(second.text.slice(0, 5), [...title, prompt, ''].map((row) => row.padEnd(80)));
    await shot(page, 'long-line-next-run');
    await type_entry(page, ['1', '2', '0', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('120', verdicts.heavy));
    await page.close();
});

// The program takes its input 512 bytes at a time, and on the page it pauses
// for each block: wherever the reader stands when a block runs out, the run
// must go on from there. Each number is put so that the 512th or the 1024th
// byte of its line falls before each of its characters in turn, before its
// line feed, and on its line feed (the line ending exactly there), behind
// blanks or, for the last, leading zeros that are part of the number.
const across_a_block = [512, 1024].flatMap((mark) => [
    { number: '+6.5e+1', pad: ' ', verdict: verdicts.passable[4] },
    { number: '-INF', pad: ' ', verdict: verdicts.light[4] },
    { number: '6.5e+1', pad: '0', verdict: verdicts.passable[4] },
].flatMap(({ number, pad, verdict }) => Array.from({ length: number.length + 2 }, (_, at) => ({
    name: `${mark - at} times '${pad}', then ${number}`,
    line: `${pad.repeat(mark - at)}${number}\n`,
    verdict,
}))));

test('a number across the end of a block, at every place in it: the verdict of the whole number', async () => {
    const { page, errors } = await open_page();
    // An error of the program (a pause it was not built for) shows at once,
    // rather than as a wait for the verdict that never comes.
    await page.evaluate(() => {
        window.failures = [];
        window.addEventListener('error', (event) => window.failures.push(String(event.message)));
        window.addEventListener('unhandledrejection', (event) => window.failures.push(String(event.reason)));
    });
    for (const [index, { name, line, verdict }] of across_a_block.entries()) {
        if (index > 0) {
            await page.click('#again');
            await mode_is(page, 'line');
        }
        // Dropped on the screen as a whole: its line feed is the Enter.
        await page.evaluate((text) => {
            const data = new DataTransfer();
            data.setData('text/plain', text);
            const screen = document.getElementById('screen');
            for (const type of ['dragenter', 'dragover', 'drop']) {
                screen.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
            }
        }, line);
        await page.waitForFunction(() => window.failures.length > 0 || document.getElementById('screen').dataset.mode === 'key',
            { timeout: 15000 });
        assert.deepEqual(await page.evaluate(() => window.failures), [], name);
        assert.ok((await read_screen(page)).text.includes(verdict.padEnd(80)), `${name}: ${verdict}`);
        if (index === across_a_block.length - 1) {
            await shot(page, 'across-a-block');
        }
        await page.keyboard.press('KeyQ');
        await ended_with(page, 0, name);
    }
    assert.deepEqual(errors, []);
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
    assert.equal(await page.$eval('#status', (s) => s.textContent), ended_text(1));
    assert.equal(await page.$eval('#again', (b) => b.hidden), false);
    await shot(page, 'ended');

    await page.click('#again');
    await mode_is(page, 'line');
    const second = await read_screen(page);
    assert.deepEqual(second.text.slice(0, 4), [...title, prompt].map((row) => row.padEnd(80)));
    assert.deepEqual(second.cursor, [3, prompt.length]);
    assert.deepEqual(await page.$eval('#status', (s) => [s.dataset.status === undefined, s.textContent]), [true, ''],
        'no status while a run goes on');
    await shot(page, 'second-run');
    await type_entry(page, ['1', '5', '0', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('150', verdicts.heavy));
    await page.keyboard.press('KeyX');
    await ended_with(page, 0);
    assert.deepEqual(errors, []);
    await page.close();
});

test('the end of a run: the focus on Timbang lagi, no keys said to reach the program; Enter or Space starts the next', async () => {
    const { page, errors } = await open_page();
    await listen_to_live_regions(page);
    // What the user is told of the keys between runs, and where the focus is.
    const between_runs = () => page.evaluate(() => {
        const field = document.getElementById('keys');
        return {
            focus: document.activeElement.id,
            frame: document.getElementById('frame').dataset.focus,
            blink: getComputedStyle(document.querySelector('#screen .cursor'), '::after').animationName,
            field: [field.getAttribute('aria-label'), field.disabled],
            mode: document.getElementById('screen').dataset.mode,
        };
    });
    // Each run ended by one key at the wait, the next started by another on
    // the button: a Space or an Enter ending the wait starts nothing more.
    const runs = [
        { entry: '65', line: verdicts.passable, ends_with: ' ', starts_next: 'Enter' },
        { entry: '120', line: verdicts.heavy, ends_with: 'Enter', starts_next: ' ' },
        { entry: '30', line: verdicts.light, ends_with: 'KeyQ', starts_next: null },
    ];
    for (const [n, run] of runs.entries()) {
        await type_entry(page, [...run.entry, 'Enter']);
        await mode_is(page, 'key');
        assert.deepEqual((await read_screen(page)).text, finished_screen(run.entry, run.line), `run ${n + 1}`);
        await page.keyboard.press(run.ends_with);
        await run_ended(page);
        await settle(page);
        assert.deepEqual(await between_runs(page), {
            focus: 'again', frame: 'no', blink: 'none', field: [keys_unused, true], mode: 'idle',
        }, `run ${n + 1} ended by ${run.ends_with}: the focus on the button, no keys reach the program`);
        const said = await live_texts(page, 1);
        assert.deepEqual(said.filter(([region]) => region === 'status').at(-1), ['status', ended_text(0)],
            `run ${n + 1}: the run's end and how to start the next, said`);
        await shot(page, `run-ended-${n + 1}`);
        if (run.starts_next === null) {
            break;
        }
        await page.keyboard.press(run.starts_next);
        await mode_is(page, 'line');
        assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('frame').dataset.focus,
            document.getElementById('keys').getAttribute('aria-label')]), ['keys', 'yes', prompt.trimEnd()],
            `${run.starts_next} on the button: the next run has the keys`);
        await page.evaluate(() => window.live_regions.splice(0));
    }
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

test('no empty frame while the page loads, nor above the reason why it cannot run', async () => {
    const page_text = readFileSync(page_file, 'latin1');
    const copies = [
        // As it stands before its script has run, or with no JavaScript.
        { name: 'loading', text: page_text.replace(/<script>[^]*?<\/script>/, ''), status: '' },
        // A program that cannot be unpacked: the page says why.
        { name: 'cannot-run', text: page_text.replace(/(<script id="program" type="text\/plain">)[^]*?(<\/script>)/, '$1AAAA$2'),
            status: 'Pelayar ini tidak dapat menjalankan timbang: WebAssembly program ini tidak dapat dimuatkan' },
    ];
    for (const copy of copies) {
        assert.notEqual(copy.text, page_text, `${copy.name}: the copy differs`);
        const file = resolve(dirname(resolve(page_file)), `${copy.name}-${browser_name}.html`);
        writeFileSync(file, copy.text, 'latin1');
        try {
            const page = await browser.newPage();
            await page.setViewport({ width: 800, height: 600 });
            await page.goto(`${server.url}/${basename(file)}`);
            await page.waitForFunction((start) => document.getElementById('status').textContent.startsWith(start),
                { timeout: 15000 }, copy.status);
            await settle(page);
            assert.deepEqual(await page.evaluate(() => [document.getElementById('frame').getClientRects().length,
                document.getElementById('screen').childElementCount]), [0, 0], `${copy.name}: no frame is drawn`);
            await shot(page, `no-frame-${copy.name}`);
            await page.close();
        } finally {
            rmSync(file, { force: true });
        }
    }
});

test("the program's data block comes back as written, and the browser's own decoders make the bytes of it", async (t) => {
    // Each value alone and next to each other, then what would be markup.
    const bytes = Uint8Array.from([
        ...Array.from({ length: 256 }, (_, b) => b),
        ...Array.from({ length: 256 }, (_, b) => 255 - b),
        ...new TextEncoder().encode('</script>\r\n\r<!--<script></script>\0\0'),
    ]);
    const text = Buffer.from(bytes).toString('base64');
    const file = resolve(dirname(resolve(page_file)), `data-block-${browser_name}.html`);
    writeFileSync(file, `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>data block</title></head>
<body><script id="program" type="text/plain">${text}</script><p id="after">after</p>
<script type="module">${readFileSync(new URL('../../page/program_text.js', import.meta.url), 'utf8')}
try {
    const bytes = program_bytes(document.getElementById('program').textContent);
    window.decoded = { bytes: Array.from(bytes), native: typeof Uint8Array.fromBase64 === 'function' };
} catch (error) {
    window.decoded = { error: String(error) };
}
</script></body></html>`);
    try {
        const page = await browser.newPage();
        await page.goto(`${server.url}/${basename(file)}`);
        await page.waitForFunction(() => window.decoded !== undefined);
        const [block, after, decoded] = await page.evaluate(() =>
            [document.getElementById('program').textContent, document.getElementById('after')?.textContent, window.decoded]);
        assert.equal(block, text);
        assert.equal(after, 'after');
        assert.deepEqual(decoded.bytes, Array.from(bytes), decoded.error);
        if (!decoded.native) {
            // Still in this browser's engine: atob's way.
            t.diagnostic(`${browser_name}: no Uint8Array.fromBase64`);
        }
        await page.close();
    } finally {
        rmSync(file, { force: true });
    }
});

// The cells of row 3 (the prompt's) from `first` to the cursor: whether each
// is within the frame's view, and where it is scrolled to.
const prompt_row_in_view = (page, first) => page.evaluate((from) => {
    const frame = document.getElementById('frame');
    const box = frame.getBoundingClientRect();
    const left = box.left + frame.clientLeft;
    const right = left + frame.clientWidth;
    const row = document.querySelectorAll('#screen .row')[3];
    const cursor = row.querySelector('.cursor').getBoundingClientRect();
    const range = document.createRange();
    range.setStart(row.firstElementChild.firstChild, from);
    range.setEnd(row.firstElementChild.firstChild, from + 1);
    const cell = range.getBoundingClientRect();
    return { first_cell: cell.left >= left - 0.5, cursor: cursor.left >= left - 0.5 && cursor.right <= right + 0.5,
        within_window: right <= innerWidth + 0.5, scrolled: frame.scrollLeft };
}, first);

test('the text grows with the zoom; the prompt reads from its start where it fits, and the screen scrolls to the cursor only when it must', async (t) => {
    if (!can.emulate) {
        t.diagnostic(`${browser_name}: no zoom through WebDriver; only 100%`);
    }
    // A zoom of z: the window's CSS pixels fewer by z, each z device pixels;
    // and a window of 320 CSS pixels at 100%.
    const views = [{ zoom: 1, width: 1280, height: 800 }, { zoom: 1, width: 320, height: 640 }];
    if (can.emulate) {
        views.push({ zoom: 2, width: 640, height: 400 }, { zoom: 4, width: 320, height: 200 });
    }
    const sizes = {};
    for (const { zoom, width, height } of views) {
        const name = `${zoom * 100}%, ${width} px`;
        const { page } = await open_page('', page_url(), { width, height, ...(can.emulate ? { deviceScaleFactor: zoom } : {}) });
        if (width * zoom === 1280) {
            sizes[zoom] = (await font_size(page)).device;
        }
        // The prompt and a short entry from the prompt's first cell; then a
        // long entry, which must take the view with it.
        const entries = [{ typed: '', col: 32, whole: true }, { typed: '65.5', col: 36, whole: true },
            { typed: '1'.repeat(40), col: 76, whole: false }];
        for (const entry of entries) {
            await page.keyboard.type(entry.typed);
            await page.waitForFunction((col) => document.querySelector('#screen .cursor').dataset.col === String(col),
                { timeout: 15000 }, entry.col);
            const view = await read_until(page, () => prompt_row_in_view(page, 0),
                (v) => v.cursor && (!entry.whole || v.first_cell));
            assert.ok(view.cursor && view.within_window, `${name}, at column ${entry.col}: the cursor in view, ${JSON.stringify(view)}`);
            if (entry.whole) {
                assert.ok(view.first_cell && view.scrolled === 0,
                    `${name}, at column ${entry.col}: the prompt's line from its start, ${JSON.stringify(view)}`);
            }
            await shot(page, `zoom-${zoom * 100}-${width}-column-${entry.col}`);
        }
        const screen = await read_screen(page);
        assert.ok(screen.text.every((row) => row.length === 80) && screen.text.length === 25, `${name}: 80x25`);
        await page.close();
    }
    if (can.emulate) {
        assert.ok(sizes[2] >= 1.5 * sizes[1], `200%: ${sizes[2]} device px against ${sizes[1]} at 100%`);
        assert.ok(sizes[4] >= 2 * sizes[1], `400%: ${sizes[4]} device px against ${sizes[1]} at 100%`);
    }
});

// Where the screen stands in the page (its box, scrolled or not), whether the
// controls under it stay within its width and the page no wider than the
// window, and what of the line under the screen and of the control with the
// focus is seen, in the window's own (CSS) pixels.
const layout_now = (page) => page.evaluate(() => {
    const frame = document.getElementById('frame').getBoundingClientRect();
    const box = (element) => element.getBoundingClientRect();
    const seen = (rect) => rect.height > 0 && rect.top >= -0.5 && rect.bottom <= innerHeight + 0.5
        && rect.left >= -0.5 && rect.right <= innerWidth + 0.5;
    const controls = [...document.querySelectorAll('.end > *')].filter((element) => box(element).width > 0)
        .map((element) => [element.id, box(element)]);
    return {
        screen: [frame.left + scrollX, frame.top + scrollY, frame.width, frame.height].map(Math.round),
        outside: controls.filter(([, rect]) => rect.left < frame.left - 0.5 || rect.right > frame.right + 0.5)
            .map(([id]) => id),
        wider: document.documentElement.scrollWidth > document.documentElement.clientWidth,
        focus: document.activeElement.id,
        status_seen: seen(box(document.getElementById('status'))),
        focus_seen: seen(box(document.activeElement)),
    };
});

test("the screen stands where it is in every state, the controls under it in its width; at a run's end the line under it and the focused control are in view", async (t) => {
    const views = [{ name: '1000x760', width: 1000, height: 760 }, { name: 'a small window', width: 480, height: 300 }];
    if (can.emulate) {
        // The zoom emulated: the window's CSS pixels fewer by z, each z device
        // pixels; a phone on its side.
        views.push({ name: '200%', width: 640, height: 400, deviceScaleFactor: 2 },
            { name: '400%', width: 320, height: 200, deviceScaleFactor: 4 },
            { name: 'a phone on its side', width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true });
    } else {
        t.diagnostic(`${browser_name}: no zoom or phone emulated through WebDriver; the windows only`);
    }
    for (const { name, ...viewport } of views) {
        const { page, errors } = await open_page('', page_url(), viewport);
        const at_prompt = await layout_now(page);
        await type_entry(page, ['6', '5', 'Enter']);
        await mode_is(page, 'key');
        const at_wait = await read_until(page, () => layout_now(page), (l) => l.status_seen);
        await shot(page, `stands-${name.replaceAll(' ', '-')}-wait`);
        await page.keyboard.press('KeyK');
        await run_ended(page);
        const at_end = await read_until(page, () => layout_now(page), (l) => l.status_seen && l.focus_seen);
        await shot(page, `stands-${name.replaceAll(' ', '-')}-ended`);
        for (const [state, layout] of [['the prompt', at_prompt], ['the key wait', at_wait], ['the end', at_end]]) {
            assert.deepEqual(layout.screen, at_prompt.screen, `${name}, at ${state}: the screen where it was`);
            assert.deepEqual([layout.outside, layout.wider], [[], false],
                `${name}, at ${state}: the controls within the screen's width, the page no wider than the window`);
        }
        assert.deepEqual([at_end.focus, at_end.focus_seen, at_end.status_seen], ['again', true, true],
            `${name}: at the end, Timbang lagi has the focus, and it and the line under the screen are in view`);
        assert.deepEqual(errors, []);
        await page.close();
    }
});

test("the browser's own zoom: the text fits the window's CSS pixels, as the zoom emulated does", async (t) => {
    if (!webkit) {
        // Chromium's and Firefox's zoom is their device pixel ratio, which the
        // zoom's test emulates; their drivers have no key for the browser's own.
        t.skip(`${browser_name}: its zoom is its device pixel ratio, emulated elsewhere`);
        return;
    }
    const { page, errors } = await open_page('', page_url(), { width: 960, height: 720 });
    const at_100 = await page.evaluate(() => innerWidth);
    const font_at_100 = (await font_size(page)).css;
    try {
        // Six steps of 1.2: 300%, MiniBrowser's most, and 320 CSS pixels across.
        page.zoom(6);
        const zoomed = await read_until(page, () => page.evaluate(() => innerWidth), (width) => width < at_100 / 2.9);
        const zoom = at_100 / zoomed;
        assert.ok(zoom > 2.9, `zoomed in ${zoom} times`);
        await page.keyboard.type('65.5');
        await page.waitForFunction(() => document.querySelector('#screen .cursor').dataset.col === '36', { timeout: 15000 });
        const font = await read_until(page, () => font_size(page), (size) => size.css <= 12);
        const view = await read_until(page, () => prompt_row_in_view(page, 0), (v) => v.cursor && v.first_cell);
        await shot(page, 'browser-zoom-300');
        assert.equal(font.css, 12, `in a window of ${zoomed} CSS pixels: the least size for it`);
        assert.ok(font.css * zoom >= 1.5 * font_at_100, `${font.css * zoom} device pixels against ${font_at_100} at 100%`);
        assert.ok(view.first_cell && view.cursor && view.scrolled === 0,
            `the prompt's line and the entry from the line's start: ${JSON.stringify(view)}`);
        // And at the run's end, what to read and the button to press in view.
        await page.keyboard.press('Enter');
        await mode_is(page, 'key');
        await page.keyboard.press('KeyK');
        await run_ended(page);
        const at_end = await read_until(page, () => layout_now(page), (l) => l.status_seen && l.focus_seen);
        await shot(page, 'browser-zoom-300-ended');
        assert.deepEqual([at_end.focus, at_end.focus_seen, at_end.status_seen, at_end.wider], ['again', true, true, false],
            'at 300%, at the end: Timbang lagi focused, it and the line under the screen in view');
    } finally {
        page.zoom(0);
    }
    await read_until(page, () => page.evaluate(() => innerWidth), (width) => width === at_100);
    assert.deepEqual(errors, []);
    await page.close();
});

test("rows grow with text spacing; a coloured screen is one colour; the cursor shows in forced colours", async (t) => {
    // The spacing of WCAG's text spacing criterion, as its bookmarklet sets it.
    const { page } = await open_page('?warna=1F', page_url('?warna=1F'), { width: 1000, height: 700 });
    await page.evaluate(() => {
        const style = document.createElement('style');
        style.textContent = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }';
        document.head.append(style);
    });
    await settle(page);
    const rows = await page.evaluate(() => [...document.querySelectorAll('#screen .row')].slice(0, 4).map((row) => {
        const range = document.createRange();
        range.selectNodeContents(row);
        const glyphs = [...range.getClientRects()];
        const box = row.getBoundingClientRect();
        return { top: box.top, bottom: box.bottom, glyphs_top: Math.min(...glyphs.map((g) => g.top)),
            glyphs_bottom: Math.max(...glyphs.map((g) => g.bottom)), font: parseFloat(getComputedStyle(row).fontSize) };
    }));
    for (const [r, row] of rows.entries()) {
        // WebKit makes the line a whole number of pixels.
        assert.ok(row.bottom - row.top >= 1.5 * row.font - 1, `row ${r} as tall as its line: ${JSON.stringify(row)}`);
        assert.ok(row.glyphs_top >= row.top - 0.5 && row.glyphs_bottom <= row.bottom + 0.5,
            `row ${r} holds its glyphs, descenders included: ${JSON.stringify(row)}`);
    }
    // Each cell in its column: where each of the 80 cells of the first four
    // rows starts (the title's blanks among them), against the first row's
    // first cell and its pitch.
    const columns = await page.evaluate(() => [...document.querySelectorAll('#screen .row')].slice(0, 4).map((row) => {
        const starts = [];
        const range = document.createRange();
        for (const span of row.children) {
            const text = span.firstChild;
            for (let i = 0; i < text.length; ++i) {
                range.setStart(text, i);
                range.setEnd(text, i + 1);
                starts.push(range.getBoundingClientRect().left);
            }
        }
        return starts;
    }));
    const pitch = (columns[0][79] - columns[0][0]) / 79;
    for (const [r, starts] of columns.entries()) {
        const out_of_line = starts.findIndex((left, col) => Math.abs(left - (columns[0][0] + col * pitch)) > 1);
        assert.equal(out_of_line, -1, `row ${r}: cell ${out_of_line} out of its column, at ${starts[out_of_line]} `
            + `for ${columns[0][0] + out_of_line * pitch}`);
    }
    await shot(page, 'text-spacing');
    await page.close();

    // Blue cells (#0000aa) and white text: darker blue than the cells' is a
    // seam between rows, or an edge of another colour.
    const seams = [{ width: 1000, height: 700 }];
    if (can.emulate) {
        seams.push({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    }
    for (const viewport of seams) {
        // At the key wait, where no Enter button stands on the screen.
        const { page: coloured } = await open_page('?warna=1F', page_url('?warna=1F'), viewport);
        await type_entry(coloured, ['6', '5', 'Enter']);
        await mode_is(coloured, 'key');
        await shot(coloured, `warna-1F-${viewport.width}`);
        const dark = await count_pixels(coloured, '#screen', 'b < 160');
        assert.equal(dark.count, 0, `${JSON.stringify(viewport)}: ${dark.count} of ${dark.of} pixels darker than the cells`);
        await coloured.close();
    }

    if (!can.cdp) {
        t.diagnostic(`${browser_name}: no forced colours to emulate`);
        return;
    }
    const { page: forced } = await open_page();
    const cdp = await forced.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    // The cursor held in the shown half of its blink.
    await forced.evaluate(() => document.getAnimations().forEach((a) => { a.pause(); a.currentTime = 0; }));
    await settle(forced);
    // The cursor's cell is a blank: it has a second colour only where the
    // cursor shows.
    const cell = await count_pixels(forced, '#screen .cursor', 'false', 0);
    await shot(forced, 'forced-colours');
    assert.ok(cell.colours >= 2, `the cursor shows in forced colours: ${cell.colours} colour in its cell`);
    await forced.close();
});

test('a screen reader hears the output once, line by line, each key typed, and the clear', async () => {
    const { page } = await open_page();
    const said = await page.$$eval('#log > *', (entries) => entries.map((e) => e.textContent));
    // The run's lines as the log says them: frames by what they are, blanks
    // at either end left out.
    const run = verdicts.passable;
    assert.deepEqual(said, ['garis 48 tanda bintang', run[1], 'garis 48 tanda bintang', run[3].trimEnd()],
        'the title and the prompt');
    assert.deepEqual(await page.$eval('#keys', (field) => field.getAttribute('aria-label')), run[3].trimEnd(),
        'the field labelled by the prompt');
    assert.deepEqual(await page.$eval('#status', (s) => [s.getAttribute('role'), s.hidden, s.textContent]), ['status', false, ''],
        'the status line is a live region before it has a text');
    assert.equal(await page.$$eval('#screen .row:not([aria-hidden="true"])', (rows) => rows.length), 4,
        'rows of blanks are not read');
    assert.equal(await page.$eval('#screen', (screen) => screen.closest('[aria-live], [role="log"], [role="status"]')), null,
        'the drawn screen is not read again at each change');
    await listen_to_live_regions(page);

    await type_entry(page, ['6', '5']);
    assert.deepEqual(await live_texts(page, 2), [['log', '6'], ['log', '5']], 'each key as typed, not the row');
    await type_entry(page, ['Backspace', '5', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual(await live_texts(page, 8), [['log', '5 dipadam'], ['log', '5'],
        ['log', run[4]], ['log', run[10].trim()], ['log', 'garis 49 tanda bintang'],
        ['log', run[14]], ['log', 'garis 49 tanda bintang'],
        ['status', key_awaited]], 'the verdict and the rest, line by line; the key awaited');
    assert.equal(await page.$eval('#keys', (field) => field.getAttribute('aria-label')), key_awaited);
    await page.keyboard.press('KeyK');
    await run_ended(page);
    assert.deepEqual(await live_texts(page, 2), [['log', 'Skrin dikosongkan.'], ['status', ended_text(0)]],
        'the clear in one sentence, then the status');
    assert.equal(await page.$$eval('#screen .row:not([aria-hidden="true"])', (rows) => rows.length), 0);
    await page.close();
});

test('in a frame of another page: the focus stays there until the frame is clicked, and shows', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(`${server.url}/${basename(host_file)}`);
    // `fn(window, document)` run in the frame, reached from the host.
    const in_frame = (fn) => page.evaluate((source) => {
        const view = document.getElementById('embedded').contentWindow;
        return new Function(`return ${source}`)()(view, view.document);
    }, String(fn));
    await page.waitForFunction(() => document.getElementById('embedded').contentDocument
        ?.getElementById('screen')?.dataset.mode === 'line', { timeout: 15000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'search', 'the host keeps the focus');
    await page.keyboard.type('abc');
    assert.equal(await page.$eval('#search', (search) => search.value), 'abc', "the host's typing stays the host's");
    const unfocused = await in_frame((w, d) => ({
        focus: d.getElementById('frame').dataset.focus,
        blink: w.getComputedStyle(d.querySelector('#screen .cursor'), '::after').animationName,
        row: d.querySelectorAll('#screen .row')[3].textContent.trimEnd(),
        font: parseFloat(w.getComputedStyle(d.getElementById('screen')).fontSize),
    }));
    assert.deepEqual(unfocused, { focus: 'no', blink: 'none', row: prompt.trimEnd(), font: unfocused.font },
        'no keys reach the program: the frame says so, the cursor stands still');
    assert.ok(unfocused.font >= 12, `the frame's text at ${unfocused.font} px`);
    await shot(page, 'frame-unfocused');

    // A click on the screen in the frame gives it the keys.
    const [x, y] = await page.evaluate(() => {
        const frame = document.getElementById('embedded').getBoundingClientRect();
        return [frame.left + 100, frame.top + 60];
    });
    await page.mouse.click(x, y);
    await page.waitForFunction(() => document.getElementById('embedded').contentDocument
        .getElementById('frame').dataset.focus === 'yes', { timeout: 15000 });
    const focused = await in_frame((w, d) => ({
        blink: w.getComputedStyle(d.querySelector('#screen .cursor'), '::after').animationName,
        outline: w.getComputedStyle(d.getElementById('frame')).outlineStyle,
        keys: d.activeElement.id,
    }));
    assert.deepEqual(focused, { blink: 'blink', outline: 'solid', keys: 'keys' }, 'keys reach the program, and it shows');
    await shot(page, 'frame-focused');
    await type_entry(page, ['6', '5', 'Enter']);
    await page.waitForFunction(() => document.getElementById('embedded').contentDocument
        .getElementById('screen').dataset.mode === 'key', { timeout: 15000 });
    assert.deepEqual(await in_frame((w, d) => [...d.querySelectorAll('#screen .row')].map((row) => row.textContent)),
        finished_screen('65', verdicts.passable));
    assert.equal(await page.$eval('#search', (search) => search.value), 'abc');
    await page.close();
});

test('text pasted after a click beside the screen, or dropped on it, is typed; a right click offers Paste', async () => {
    const { page, errors } = await open_page();
    const control = async (key, commands) => {
        await page.keyboard.down('Control');
        await page.keyboard.press(key, chromium ? { commands } : {});
        await page.keyboard.up('Control');
    };
    if (chromium) {
        // Headless Chromium's clipboard is written through its permission.
        await browser.defaultBrowserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-sanitized-write']);
        await page.evaluate(() => navigator.clipboard.writeText('72.5'));
    } else {
        // Copied with the browser's own Ctrl-C from a field put in the page
        // for it, and taken out again.
        await page.evaluate(() => {
            const source = document.createElement('textarea');
            source.id = 'copied';
            source.value = '72.5';
            document.body.append(source);
            source.select();
        });
        await control('KeyC', ['copy']);
        await page.evaluate(() => document.getElementById('copied').remove());
    }
    await page.mouse.click(5, 5);
    assert.equal(await keys_focused(page), false, 'the click took the focus from the field');
    await control('KeyV', ['paste']);
    await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[3].textContent === row,
        { timeout: 15000 }, `${prompt}72.5`.padEnd(80));

    // A drop of text on the screen.
    const [x, y] = await page.evaluate(() => {
        const box = document.querySelectorAll('#screen .row')[10].getBoundingClientRect();
        return [box.left + 200, box.top + box.height / 2];
    });
    if (chromium) {
        const cdp = await page.createCDPSession();
        const data = { items: [{ mimeType: 'text/plain', data: '5' }], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop']) {
            await cdp.send('Input.dispatchDragEvent', { type, x, y, data });
        }
    } else {
        await page.evaluate((at_x, at_y) => {
            const data = new DataTransfer();
            data.setData('text/plain', '5');
            const target = document.elementFromPoint(at_x, at_y);
            for (const type of ['dragenter', 'dragover', 'drop']) {
                target.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true, clientX: at_x, clientY: at_y }));
            }
        }, x, y);
    }
    await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[3].textContent === row,
        { timeout: 15000 }, `${prompt}72.55`.padEnd(80));

    // The menu of a right click on the screen is the field's, which has Paste.
    await page.evaluate(() => {
        window.menu_of = null;
        document.addEventListener('contextmenu', (event) => {
            window.menu_of = event.target.id;
            event.preventDefault();  // no menu left open in the browser
        }, { once: true });
    });
    await page.mouse.click(x, y, { button: 'right' });
    await page.waitForFunction(() => window.menu_of !== null, { timeout: 15000 });
    assert.equal(await page.evaluate(() => window.menu_of), 'keys', "the right click's menu is the field's");
    await page.keyboard.press('Enter');
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('72.55', verdicts.great));
    assert.deepEqual(errors, []);
    await page.close();
});

test('a right click on the screen, then Escape: the field back on the cursor with the focus, in this run and the next', async () => {
    const { page, errors } = await open_page();
    // The field's place and state against the cursor's.
    const field_state = () => page.evaluate(() => {
        const field = document.getElementById('keys');
        const cursor = document.querySelector('#screen .cursor');
        return {
            focused: document.activeElement === field,
            on_cursor: field.offsetLeft === cursor.offsetLeft && field.offsetTop === cursor.offsetTop,
            pointer_events: getComputedStyle(field).pointerEvents,
        };
    });
    const back = { focused: true, on_cursor: true, pointer_events: 'none' };
    await page.evaluate(() => {
        window.menu_of = null;
        document.addEventListener('contextmenu', (event) => {
            window.menu_of = [event.target.id, document.activeElement.id];
        }, { once: true });
    });
    const [x, y] = await page.evaluate(() => {
        const box = document.querySelectorAll('#screen .row')[12].getBoundingClientRect();
        return [box.left + 300, box.top + box.height / 2];
    });
    await page.mouse.click(x, y, { button: 'right' });
    await page.waitForFunction(() => window.menu_of !== null, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.menu_of), ['keys', 'keys'],
        "the menu is the field's, and the field has the focus for its Paste");
    await page.keyboard.press('Escape');
    const is_back = (state) => JSON.stringify(state) === JSON.stringify(back);
    assert.deepEqual(await read_until(page, field_state, is_back), back, 'after the menu');
    await shot(page, 'right-click-escape');
    await type_entry(page, ['6', '5', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual((await read_screen(page)).text, finished_screen('65', verdicts.passable), 'typing still weighs');
    await page.keyboard.press('KeyK');
    await run_ended(page);
    await page.keyboard.press('Enter');
    await mode_is(page, 'line');
    await type_entry(page, ['7']);
    await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[3].textContent === row,
        { timeout: 15000 }, `${prompt}7`.padEnd(80));
    assert.deepEqual(await read_until(page, field_state, is_back), back, 'the next run: the field follows the cursor');
    assert.deepEqual(errors, []);
    await page.close();
});

test('axe-core finds no WCAG 2.1 A or AA violation at the prompt, after the verdict, at the end', async () => {
    const { page } = await open_page();
    assert.deepEqual(await axe_violations(page), [], 'at the prompt');
    await type_entry(page, ['6', '5', 'Enter']);
    await mode_is(page, 'key');
    assert.deepEqual(await axe_violations(page), [], 'after the verdict');
    await page.keyboard.press('KeyK');
    await run_ended(page);
    assert.deepEqual(await axe_violations(page), [], 'at the end');
    await page.close();
});
