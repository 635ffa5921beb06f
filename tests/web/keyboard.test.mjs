// The keyboard's modes under Node, with no browser: page/page_input.js's
// table, as rows of what each input does in each state, and as docs/web.md
// writes it; page/keyboard.js's key_modes with the keys, texts and taps a
// page hands it, and keyboard with the events of a page and of a field that
// an input method types into, in the orders in which Chromium and Firefox
// send them.
//
//   node --test tests/web/keyboard.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { readFileSync } from 'node:fs';

import { key_modes, keyboard } from '../../page/keyboard.js';
import { actions, input_of_key, inputs, page_input, states } from '../../page/page_input.js';
import { screen_cells } from '../../page/screen.js';

// The echo's side of a screen: its cells, and what it would say.
function echo_screen() {
    const cells = new screen_cells(0x07);
    return {
        cells,
        said: [],
        echo(text, said = text) {
            for (const c of text) {
                cells.type_byte(c.charCodeAt(0));
            }
            this.said.push(said);
        },
        echo_line_end() {
            cells.write_byte(13);
            cells.write_byte(10);
        },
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
    modes.reset();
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
        { name: 'characters outside ASCII are dropped', steps: [['text', '6\u00e95😀'], ['enter']],
            handed: ['65\n'], echo: '65' },
        // What a pipe would give the program: it stops at the tab and weighs 6.
        { name: 'a paste with a tab: the tab is in the line, drawn as its glyph', steps: [['text', '6\t5\n']],
            handed: ['6\t5\n'], echo: '6\u25cb5' },
        { name: 'control characters in a paste: each its byte and its glyph, a backspace erasing',
            steps: [['text', '\x0165\x08\x1b7\x7f\x1a'], ['enter']], handed: ['\x016\x1b7\x7f\x1a\n'],
            echo: '\u263a6\u21907\u2302^Z' },
        { name: "the caret's keys and Ctrl-A do nothing: what follows is typed at the end",
            steps: [...keys('65'), ['key', 'ArrowLeft'], ['key', 'Home'], ['key', { key: 'ArrowLeft', shift: true }],
                ['key', 'Delete'], ['key', { key: 'a', ctrl: true }], ...keys('7'), ['key', 'Enter']],
            handed: ['657\n'], echo: '657' },
        { name: 'the repeat of a key pressed in this entry types it again',
            steps: [['key', { key: '6', code: 'Digit6' }], ['key', { key: '6', code: 'Digit6', repeat: true }],
                ['key', { key: 'Backspace', code: 'Backspace' }], ['key', { key: 'Backspace', code: 'Backspace', repeat: true }],
                ['key', { key: 'Backspace', code: 'Backspace', repeat: true }], ...keys('5'), ['key', 'Enter']],
            handed: ['5\n'], echo: '5' },
        { name: 'the repeat of a key held since before the entry is no key',
            steps: [['key', { key: 'Enter', code: 'Enter', repeat: true }], ['key', { key: '6', code: 'Digit6', repeat: true }],
                ...keys('4'), ['key', 'Enter']],
            handed: ['4\n'], echo: '4' },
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

// The modes in each state of the page's input table, reached as the page
// reaches it.
function in_state(state) {
    const screen = echo_screen();
    const modes = new key_modes(screen);
    if (state !== 'loading') {
        modes.reset();
    }
    if (state === 'line' || state === 'composing') {
        modes.read_line(512);
        modes.composing = state === 'composing';
    } else if (state === 'key') {
        modes.wait_for_key();
    } else if (state === 'ended') {
        modes.end_run();
    } else if (state === 'failed') {
        modes.fail();
    }
    assert.equal(modes.state, state);
    return { screen, modes };
}

test('each key in each state: taken from the browser or not, and what it does', () => {
    // In the order of `states`: '-' left to the browser, 't' taken and
    // nothing done, 'T' taken and typed, 'E' taken and the line or the wait
    // ended.
    const cases = [
        //  the key                                        load line comp key  run  end  fail
        [{ key: '6' },                                       '-', 'T', '-', 'E', 't', '-', '-'],
        [{ key: 'Enter' },                                   '-', 'E', '-', 'E', 't', '-', '-'],
        [{ key: 'z', ctrl: true },                           '-', 'T', '-', 'E', 't', '-', '-'],
        [{ key: 'c', ctrl: true },                           '-', '-', '-', 'E', 't', '-', '-'],
        [{ key: 'C', ctrl: true },          /* Caps Lock */  '-', '-', '-', 'E', 't', '-', '-'],
        [{ key: '@', ctrl: true, alt: true, altgraph: true }, '-', 'T', '-', 'E', 't', '-', '-'],
        [{ key: 'ArrowLeft' },                               '-', 't', '-', 'E', 't', '-', '-'],
        [{ key: 'End', shift: true },                        '-', 't', '-', 'E', 't', '-', '-'],
        [{ key: 'F2' },                                      '-', '-', '-', 'E', 't', '-', '-'],
        [{ key: 'Tab' },                                     '-', '-', '-', 'E', 't', '-', '-'],
        [{ key: '6', code: 'Digit6', repeat: true },         '-', 't', '-', 't', 't', 't', '-'],
        [{ key: 'Enter', code: 'Enter', repeat: true },      '-', 't', '-', 't', 't', 't', '-'],
        [{ key: 'Shift' },                                   '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'CapsLock' },                                '-', '-', '-', '-', '-', '-', '-'],
        [{ key: '=', ctrl: true },          /* zoom */       '-', '-', '-', '-', '-', '-', '-'],
        [{ key: '-', ctrl: true },                           '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'a', ctrl: true },                           '-', 't', '-', '-', '-', '-', '-'],
        [{ key: 'v', ctrl: true },                           '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'C', ctrl: true, shift: true }, /* tools */  '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'r', meta: true },                           '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'ArrowLeft', alt: true },   /* back */       '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'F5' },                                      '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'F5', ctrl: true },                          '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'F11' },                                     '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'F12', repeat: true },                       '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'AudioVolumeUp' },                           '-', '-', '-', '-', '-', '-', '-'],
        [{ key: 'Unidentified', unnamed: true },             '-', '-', '-', 'E', 't', 't', '-'],
    ];
    for (const [key, ...expected] of cases) {
        for (const [n, state] of states.entries()) {
            const { screen, modes } = in_state(state);
            const mode = modes.mode;
            const taken = modes.key(key);
            const typed = modes.line.length > 0;
            const ended = mode !== 'idle' && modes.mode === 'idle';
            const did = !taken ? '-' : ended ? 'E' : typed ? 'T' : 't';
            assert.equal(did, expected[n], `${state}: ${JSON.stringify(key)}`);
            if (state === 'key') {
                assert.equal(screen.cells.text(0).trim(), '', `${JSON.stringify(key)} at the key wait: no echo`);
            }
        }
    }
});

// The table as docs/web.md writes it: a row for each input, a column for
// each state.
function table_in_markdown() {
    const cells = (list) => `| ${list.join(' | ')} |`;
    return [
        cells(['', ...states]),
        cells(['---', ...states.map(() => '---')]),
        ...Object.entries(page_input).map(([input, row]) => cells([inputs[input], ...states.map((state) => actions[row[state]])])),
    ].join('\n');
}

test("docs/web.md carries the page's input table as the page has it", () => {
    const docs = readFileSync(new URL('../../docs/web.md', import.meta.url), 'utf8');
    assert.ok(docs.includes(table_in_markdown()), `docs/web.md lacks the table, as the code has it:\n${table_in_markdown()}`);
});

test('key mode: what ends the wait, and what does not', async () => {
    const cases = [
        { name: 'a letter', steps: [['key', 'q']], ends: true },
        { name: 'Ctrl-C', steps: [['key', { key: 'c', ctrl: true }]], ends: true },
        { name: 'an arrow', steps: [['key', 'ArrowUp']], ends: true },
        { name: 'Enter', steps: [['key', 'Enter']], ends: true },
        { name: 'a modifier alone', steps: [['key', 'Shift'], ['key', 'Control'], ['key', 'CapsLock']], ends: false },
        { name: "the browser's zoom, reload, full screen and find",
            steps: [['key', { key: '+', ctrl: true, shift: true }], ['key', { key: '0', ctrl: true }], ['key', 'F5'],
                ['key', { key: 'r', ctrl: true }], ['key', 'F11'], ['key', { key: 'f', ctrl: true }]], ends: false },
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
        modes.reset();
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
    modes.reset();
    assert.equal(modes.key({ key: '6' }), true, 'taken, and dropped');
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
    // What the input method does when the field loses the focus.
    field.on_blur = () => {};
    field.blur = () => {
        page.activeElement = null;
        field.on_blur();
    };
    field.selectionStart = 0;
    field.selectionEnd = 0;
    field.setSelectionRange = (start, end) => {
        field.selectionStart = start;
        field.selectionEnd = end;
    };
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
        keys.reset();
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

// Whether a promise has settled, once what is queued has run.
async function settled(promise) {
    let done = false;
    promise.then(() => { done = true; });
    for (let i = 0; i < 3; ++i) {
        await Promise.resolve();
    }
    return done;
}

test('the Enter button while "65" is composed: the composition ends, 65 is weighed, and its late commit ends nothing', async () => {
    // What the input method sends once the field has lost the focus: its
    // commit at once (Chromium, Firefox), later, or, having already ended,
    // nothing.
    const commits = [
        { name: 'committed on the blur', on_blur: (field, send) => send('compositionend', '65') },
        { name: 'committed late, after the line', late: ['compositionend', 'input'] },
        { name: 'the last digit committed late, as a phone does', late: ['compositionend', 'input'], late_value: '5' },
        { name: 'nothing sent', on_blur: () => {} },
    ];
    for (const row of commits) {
        const field = fake_field();
        const screen = echo_screen();
        const keys = new keyboard(field, screen);
        const send = (type, value, properties = {}) => {
            if (value !== undefined) {
                field.value = value;
            }
            field.dispatchEvent(event(type, properties));
        };
        field.on_blur = () => row.on_blur?.(field, send);
        keys.reset();
        const line = keys.read_line(512);
        send('compositionstart');
        send('input', '6', { isComposing: true });
        send('input', '65', { isComposing: true });
        assert.equal(keys.state, 'composing', row.name);
        assert.equal(screen.row(0), '', `${row.name}: nothing typed while it composes`);
        keys.enter();
        assert.equal(text(await line), '65\n', `${row.name}: the line is what was composed`);
        assert.equal(screen.row(0), '65', `${row.name}: the echo`);
        assert.equal(field.ownerDocument.activeElement, field, `${row.name}: the field has the focus back`);
        const wait = keys.wait_for_key();
        for (const type of row.late ?? []) {
            send(type, row.late_value ?? field.value);
        }
        assert.equal(await settled(wait), false, `${row.name}: the key wait goes on`);
        assert.equal(field.value, '', `${row.name}: the field empty at the key wait`);
        keys.tap();
        assert.equal(await settled(wait), true, `${row.name}: a tap ends the wait`);
        // The next entry, a task later, typed on the on-screen keyboard.
        await new Promise((done) => setTimeout(done, 0));
        const next = keys.read_line(512);
        send('input', '7');
        keys.enter();
        assert.equal(text(await next), '7\n', `${row.name}: the next entry`);
    }
});

test('a paste in each state: typed, the key, or nothing; and a composition ended first', async () => {
    const paste = (page, text) => {
        const e = event('paste', { clipboardData: { getData: (type) => (type === 'text/plain' ? text : '') } });
        page.dispatchEvent(e);
        return e.defaultPrevented;
    };
    const cases = [
        { state: 'line', text: '6\t5\nabc', prevented: true, handed: '6\t5\n' },
        { state: 'composing', text: '5\n', prevented: true, handed: '65\n' },
        { state: 'key', text: 'x', prevented: true, ended: true },
        { state: 'running', text: '65\n', prevented: true },
        { state: 'ended', text: '65\n', prevented: false },
    ];
    for (const row of cases) {
        const field = fake_field();
        const screen = echo_screen();
        const keys = new keyboard(field, screen);
        keys.reset();
        let read = null;
        if (row.state === 'line' || row.state === 'composing') {
            read = keys.read_line(512);
        } else if (row.state === 'key') {
            read = keys.wait_for_key();
        } else if (row.state === 'ended') {
            keys.end_run();
        }
        if (row.state === 'composing') {
            field.dispatchEvent(event('compositionstart'));
            field.value = '6';
            field.dispatchEvent(event('input', { isComposing: true }));
        }
        assert.equal(keys.state, row.state);
        assert.equal(paste(field.ownerDocument, row.text), row.prevented, `${row.state}: taken from the browser`);
        if (row.handed !== undefined) {
            assert.equal(text(await read), row.handed, `${row.state}: the line`);
        } else if (read !== null) {
            assert.equal(await settled(read), row.ended, `${row.state}: the wait ended`);
        }
        if (row.state !== 'line' && row.state !== 'composing') {
            assert.equal(screen.row(0), '', `${row.state}: nothing typed`);
        }
    }
});

test('at the end of a run, the repeats of a key held since the key wait press nothing; a fresh key does', async () => {
    const field = fake_field();
    const keys = new keyboard(field, echo_screen());
    const page = field.ownerDocument;
    // Whether the browser may do what it does with the key: press the button.
    const press = (code, repeat = false) => {
        const key = { Space: ' ', Enter: 'Enter', KeyQ: 'q' }[code];
        const e = event('keydown', { key, code, repeat, keyCode: 0 });
        page.dispatchEvent(e);
        return !e.defaultPrevented;
    };
    keys.reset();
    const wait = keys.wait_for_key();
    assert.equal(press('Space'), false, 'the Space that ends the wait is taken');
    assert.equal(await settled(wait), true);
    assert.equal(press('Enter'), false, 'a key between the wait and the end is taken, and dropped');
    keys.end_run();
    assert.deepEqual([press('Space', true), press('Enter', true)], [false, false], 'the repeats at the end press nothing');
    assert.deepEqual([press('Space'), press('Enter'), press('KeyQ')], [true, true, true],
        "fresh keys are the browser's: Space and Enter press the button");
});

test("a selection in the field (its menu's Select All) goes back to the end of the line", async () => {
    const field = fake_field();
    const keys = new keyboard(field, echo_screen());
    keys.reset();
    keys.read_line(512);
    field.value = '65';
    field.dispatchEvent(event('input'));
    field.setSelectionRange(0, 2);
    field.dispatchEvent(event('select'));
    assert.deepEqual([field.value, field.selectionStart, field.selectionEnd], ['65', 2, 2]);
});
