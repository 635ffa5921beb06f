// The keyboard's modes under Node, with no browser: page/keyboard.js's
// key_modes with the keys, texts and taps a page hands it, and keyboard with
// the events of a field that an input method types into, in the orders in
// which Chromium and Firefox send them.
//
//   node --test tests/web/keyboard.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { key_modes, keyboard } from '../../page/keyboard.js';
import { screen_cells } from '../../page/screen.js';

// The echo's side of a screen: its cells, and what it would say.
function echo_screen() {
    const cells = new screen_cells(0x07);
    const write = (text) => {
        for (const c of text) {
            cells.write_byte(c.charCodeAt(0));
        }
    };
    return {
        cells,
        said: [],
        echo(text, said) { write(text); this.said.push(said); },
        echo_line_end() { write('\r\n'); },
        erase_back(count) {
            let erased = '';
            for (let i = 0; i < count; ++i) {
                erased = String.fromCharCode(cells.erase_back()) + erased;
            }
            this.said.push(`${erased} dipadam`);
        },
        row(r) { return cells.text(r).trimEnd(); },
    };
}

const text = (bytes) => String.fromCharCode(...bytes);

// Runs steps on the modes; `handed` is every read's bytes, as text.
async function line_of(steps, size = 512) {
    const screen = echo_screen();
    const modes = new key_modes(screen);
    const handed = [];
    let read = modes.read_line(size).then((bytes) => handed.push(text(bytes)));
    const taken = [];
    for (const [kind, value] of steps) {
        if (kind === 'key') {
            taken.push(modes.key(typeof value === 'string' ? { key: value } : value));
        } else {
            modes[kind](value);
        }
    }
    await read;
    while (modes.handed.length > 0) {
        read = modes.read_line(size).then((bytes) => handed.push(text(bytes)));
        await read;
    }
    return { screen, modes, handed, taken };
}

const keys = (string) => [...string].map((key) => ['key', key]);

test('line mode: what each entry hands over, and its echo', async () => {
    const ctrl_z = ['key', { key: 'z', ctrl: true }];
    const cases = [
        { name: 'digits and Enter', steps: [...keys('65'), ['key', 'Enter']], handed: ['65\n'], echo: '65' },
        { name: 'a Backspace edit', steps: [...keys('49'), ['key', 'Backspace'], ...keys('0'), ['key', 'Enter']],
            handed: ['40\n'], echo: '40' },
        { name: 'Backspace on an empty line', steps: [['key', 'Backspace'], ...keys('7'), ['key', 'Enter']],
            handed: ['7\n'], echo: '7' },
        { name: 'Ctrl-Z taken back, its two cells with it, and typed again',
            steps: [ctrl_z, ['key', 'Backspace'], ctrl_z, ['key', 'Enter']], handed: ['\x1a\n'], echo: '^Z' },
        { name: 'keys that are no text do nothing',
            steps: [...keys('1'), ['key', 'ArrowLeft'], ['key', 'Tab'], ['key', 'F1'], ['key', { key: 'c', ctrl: true }],
                ['key', { key: 'a', alt: true }], ['key', 'Enter']], handed: ['1\n'], echo: '1' },
        { name: 'text as a whole: an on-screen keyboard, a paste', steps: [['text', '72.5'], ['key', 'Enter']],
            handed: ['72.5\n'], echo: '72.5' },
        { name: 'a line end in the text is Enter; what follows it is dropped', steps: [['text', '72.5\r\n99']],
            handed: ['72.5\n'], echo: '72.5' },
        { name: 'characters outside printable ASCII are dropped', steps: [['text', '6\u00e95\t😀'], ['enter']],
            handed: ['65\n'], echo: '65' },
        { name: "an on-screen keyboard's deletion is a Backspace", steps: [['text', '66'], ['erase'], ['text', '5'], ['enter']],
            handed: ['65\n'], echo: '65' },
        { name: 'a tap types nothing', steps: [['tap'], ...keys('5'), ['key', 'Enter']], handed: ['5\n'], echo: '5' },
        { name: 'the field edited: a character added, one deleted, a word replaced',
            steps: [['edited', '6'], ['edited', '65'], ['edited', '6'], ['edited', '69'], ['edited', '7.5'], ['enter']],
            handed: ['7.5\n'], echo: '7.5' },
        { name: "the field's ^Z cut in two: the Ctrl-Z erased", steps: [ctrl_z, ['edited', '^'], ['edited', '7'], ['enter']],
            handed: ['7\n'], echo: '7' },
        { name: 'a line longer than a read: in parts, in order', steps: [['text', `${' '.repeat(520)}70`], ['enter']],
            handed: [' '.repeat(512), `${' '.repeat(8)}70\n`], echo: `${' '.repeat(520)}70` },
    ];
    for (const row of cases) {
        const { screen, handed, modes } = await line_of(row.steps);
        assert.deepEqual(handed, row.handed, row.name);
        // The prompt-less line starts at column 0; a long one wraps.
        const rows = [0, 1, 2, 3, 4, 5, 6].map((r) => screen.cells.text(r)).join('').trimEnd();
        assert.equal(rows, row.echo, `${row.name}: the echo`);
        assert.deepEqual([screen.cells.col, modes.mode], [0, 'idle'], `${row.name}: the line ended`);
    }
});

test('what is said while typing: each key, each erase', async () => {
    const { screen } = await line_of([...keys('65'), ['key', 'Backspace'], ['key', { key: 'z', ctrl: true }],
        ['key', 'Backspace'], ['text', '0.5'], ['key', 'Enter']]);
    assert.deepEqual(screen.said, ['6', '5', '5 dipadam', 'Ctrl-Z', '^Z dipadam', '0.5']);
});

test('the keys taken from the browser, and those left to it', () => {
    const cases = [
        { mode: 'line', key: { key: '6' }, taken: true },
        { mode: 'line', key: { key: 'Enter' }, taken: true },
        { mode: 'line', key: { key: 'z', ctrl: true }, taken: true },
        { mode: 'line', key: { key: 'c', ctrl: true }, taken: false },
        { mode: 'line', key: { key: 'v', ctrl: true }, taken: false },
        { mode: 'line', key: { key: 'ArrowUp' }, taken: false },
        { mode: 'key', key: { key: 'c', ctrl: true }, taken: true },
        { mode: 'key', key: { key: 'ArrowUp' }, taken: true },
        { mode: 'key', key: { key: 'Shift' }, taken: false },
        { mode: 'idle', key: { key: '6' }, taken: false },
    ];
    for (const row of cases) {
        const modes = new key_modes(echo_screen());
        if (row.mode === 'line') {
            modes.read_line(512);
        } else if (row.mode === 'key') {
            modes.wait_for_key();
        }
        assert.equal(modes.key(row.key), row.taken, `${row.mode}: ${JSON.stringify(row.key)}`);
    }
});

test('key mode: what ends the wait, and what does not', async () => {
    const cases = [
        { name: 'a letter', steps: [['key', 'q']], ends: true },
        { name: 'Ctrl-C', steps: [['key', { key: 'c', ctrl: true }]], ends: true },
        { name: 'an arrow', steps: [['key', 'ArrowUp']], ends: true },
        { name: 'Enter', steps: [['key', 'Enter']], ends: true },
        { name: 'a modifier alone', steps: [['key', 'Shift'], ['key', 'Control'], ['key', 'CapsLock']], ends: false },
        { name: 'the repeat of a key held since before', steps: [['key', { key: 'Enter', repeat: true }]], ends: false },
        { name: "an on-screen keyboard's text", steps: [['text', 'k']], ends: true },
        { name: 'empty text', steps: [['text', '']], ends: false },
        { name: "an on-screen keyboard's deletion", steps: [['erase']], ends: true },
        { name: 'a tap', steps: [['tap']], ends: true },
        { name: 'the field edited', steps: [['edited', 'x']], ends: true },
    ];
    for (const row of cases) {
        const screen = echo_screen();
        const modes = new key_modes(screen);
        let ended = false;
        const wait = modes.wait_for_key().then(() => { ended = true; });
        for (const [kind, value] of row.steps) {
            if (kind === 'key') {
                modes.key(typeof value === 'string' ? { key: value } : value);
            } else {
                modes[kind](value);
            }
        }
        await Promise.resolve();
        await Promise.resolve();
        assert.equal(ended, row.ends, row.name);
        assert.equal(modes.mode, row.ends ? 'idle' : 'key', row.name);
        assert.equal(screen.cells.text(0).trim(), '', `${row.name}: no echo`);
        if (row.ends) {
            await wait;
        }
    }
});

test('idle: keys do nothing; a new run begins with an empty input', async () => {
    const screen = echo_screen();
    const modes = new key_modes(screen);
    assert.equal(modes.key({ key: '6' }), false);
    modes.text('65\n');
    modes.erase();
    modes.enter();
    assert.equal(screen.cells.text(0).trim(), '', 'nothing echoed while idle');

    // The first run reads one block of a long line and ends.
    const first = modes.read_line(512);
    modes.text(`65${' '.repeat(520)}70\n`);
    assert.equal(text(await first), `65${' '.repeat(510)}`);
    assert.ok(modes.handed.length > 0, 'the rest of the line is there for the run that read it');

    modes.reset();
    let read = false;
    const second = modes.read_line(512).then(() => { read = true; });
    await Promise.resolve();
    await Promise.resolve();
    assert.equal(read, false, 'the next run waits for a line of its own');
    assert.equal(modes.mode, 'line');
    modes.text('40\n');
    await second;
});

// A field and its page, as much of them as keyboard uses.
function fake_field() {
    const page = new EventTarget();
    const field = new EventTarget();
    field.ownerDocument = page;
    field.value = '';
    field.focus = () => { page.activeElement = field; };
    field.setSelectionRange = () => {};
    page.activeElement = field;
    return field;
}

function event(type, properties = {}) {
    const e = new Event(type, { cancelable: true });
    for (const [name, value] of Object.entries(properties)) {
        Object.defineProperty(e, name, { value });
    }
    return e;
}

test("an input method's composition is taken once, when it commits", async () => {
    const keydown = (key, more = {}) => ['keydown', { key, keyCode: key === 'Enter' ? 13 : 229, ...more }];
    // Steps: an event on the field (or the page, for keydown), with the field's
    // value as the input method leaves it before the event.
    const cases = [
        {
            name: "Chromium: the committing input says isComposing, compositionend follows",
            steps: [keydown('Unidentified'), ['compositionstart', {}, ''], ['input', { isComposing: true }, '6'],
                keydown('Unidentified'), ['input', { isComposing: true }, '65'], ['input', { isComposing: true }, '65'],
                ['compositionend', {}, '65'], keydown('Enter')],
            handed: '65\n',
            said: ['65'],
        },
        {
            name: 'Firefox: compositionend, then an input that no longer composes',
            steps: [['compositionstart', {}, ''], ['input', { isComposing: true }, '6'], ['input', { isComposing: true }, '65'],
                ['compositionend', {}, '65'], ['input', { isComposing: false }, '65'], keydown('Enter')],
            handed: '65\n',
            said: ['65'],
        },
        {
            name: 'a keyboard that sends unnamed keys and plain input, then deletes through the field',
            steps: [keydown('Unidentified'), ['input', {}, '6'], keydown('Unidentified'), ['input', {}, '67'],
                keydown('Unidentified'), ['input', { inputType: 'deleteContentBackward' }, '6'],
                keydown('Unidentified'), ['input', {}, '65'], keydown('Enter')],
            handed: '65\n',
            said: ['6', '7', '7 dipadam', '5'],
        },
        {
            name: 'Enter while composing belongs to the input method, which commits',
            steps: [['compositionstart', {}, ''], ['input', { isComposing: true }, '7'],
                keydown('Enter', { isComposing: true, keyCode: 229 }), ['compositionend', {}, '70'], keydown('Enter')],
            handed: '70\n',
            said: ['70'],
        },
    ];
    for (const row of cases) {
        const field = fake_field();
        const screen = echo_screen();
        const keys = new keyboard(field, screen);
        const line = keys.read_line(512);
        for (const [type, properties, value] of row.steps) {
            if (value !== undefined) {
                field.value = value;
            }
            (type === 'keydown' ? field.ownerDocument : field).dispatchEvent(event(type, properties));
        }
        assert.equal(text(await line), row.handed, row.name);
        assert.equal(screen.row(0), row.handed.trimEnd(), `${row.name}: the echo`);
        assert.deepEqual(screen.said, row.said, `${row.name}: typed once, when committed`);
        assert.equal(field.value, '', `${row.name}: the field emptied once the line ended`);
    }
});
