// The page's own program, timbang.wasm, run under Node by the page's own
// runtime (page/program_run.js, page/program_imports.js, page/asyncify.js) on a
// stand-in for the page's console: every byte it writes to the screen, its
// pauses for the entry and the key, the clear, and its exit status. What the
// browsers add (the screen, the keys) has the browser tests.
//
//   TIMBANG_WASM=build-web/timbang.wasm node --test tests/web/program_run.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { run_program } from '../../page/program_run.js';

const wasm = process.env.TIMBANG_WASM;
if (!wasm) {
    throw new Error('TIMBANG_WASM names the page\'s timbang.wasm');
}
const module = new WebAssembly.Module(readFileSync(wasm));

const transcript = (file) => readFileSync(new URL(`../data/transcripts/${file}`, import.meta.url), 'latin1');
const encode = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

// A console such as the page's: `lines` are typed one after another, each
// handed over, up to `size` bytes at a time, once its Enter (its line feed)
// has come; a key is pressed at once at the key wait. What the run does is
// noted in `events`, in order; it ends at its exit, with its status, or at
// a failure, with its error (`failed`). `broken` names a method of the
// console that throws, as an error of the page's own would.
function run_with(lines, attribute = 0x1e, { program = module, broken = null } = {}) {
    return new Promise((resolve, reject) => {
        const typed = lines.map(encode);
        let line = [];
        let screen = '';
        const events = [];
        const page_console = {
            write: (bytes) => {
                screen += String.fromCharCode(...bytes);
            },
            read_line: (size) => {
                if (line.length === 0) {
                    if (typed.length === 0) {
                        reject(new Error(`read past the lines typed, after ${JSON.stringify(screen)}`));
                        return new Promise(() => {});
                    }
                    line = Array.from(typed.shift());
                    events.push('entry');
                }
                return Promise.resolve(Uint8Array.from(line.splice(0, size)));
            },
            wait_for_key: () => {
                events.push('key');
                return Promise.resolve();
            },
            cursor_attribute: () => attribute,
            clear: (colours) => events.push(`clear ${colours.toString(16)}`),
        };
        if (broken !== null) {
            page_console[broken] = () => {
                throw new Error(`${broken} broke`);
            };
        }
        try {
            run_program(program, {
                page_console,
                onExit: (status) => resolve({ screen, events, status }),
                onFail: (failed, ran) => resolve({ screen, events, failed, ran }),
            });
        } catch (error) {
            reject(error);
        }
    });
}

test('each outcome: the run writes its transcript, waits for a key, clears in the colours it began in', async () => {
    const cases = [
        { typed: ['39.9\n'], file: 'light.out', status: 0 },
        { typed: ['40\n'], file: 'passable.out', status: 0 },
        { typed: ['70\n'], file: 'great.out', status: 0 },
        { typed: ['100.5\n'], file: 'heavy.out', status: 0 },
        // Both streams are the one screen: the message in the verdict's place.
        { typed: ['berat\n'], file: 'not_a_number.both', status: 1 },
        // An empty line is passed over; the reader reads on.
        { typed: ['\n', '   \n', '65\n'], file: 'passable.out', status: 0 },
    ];
    for (const { typed, file, status } of cases) {
        const run = await run_with(typed);
        assert.equal(run.screen, transcript(file), `${JSON.stringify(typed)}: ${file}`);
        assert.equal(run.status, status, `${JSON.stringify(typed)}: status`);
        assert.deepEqual(run.events, [...typed.map(() => 'entry'), 'key', 'clear 1e'], `${JSON.stringify(typed)}: events`);
    }
});

// The program takes its input 512 bytes at a time, pausing for each: a number
// whose line has its 512th or 1024th byte before each of its characters in
// turn, before its line feed, and on it.
test('a number across the end of a block, at every place in it: the verdict of the whole number', async () => {
    const passable = transcript('passable.out');
    const light = transcript('light.out');
    for (const mark of [512, 1024]) {
        for (const { number, pad, expected } of [
            { number: '+6.5e+1', pad: ' ', expected: passable },
            { number: '-INF', pad: ' ', expected: light },
            { number: '6.5e+1', pad: '0', expected: passable },
        ]) {
            for (let at = 0; at < number.length + 2; ++at) {
                const name = `${mark - at} times '${pad}', then ${number}`;
                const run = await run_with([`${pad.repeat(mark - at)}${number}\n`]);
                assert.equal(run.screen, expected, name);
                assert.equal(run.status, 0, name);
            }
        }
    }
});

test('each run is a new instance: a second run starts as the first did', async () => {
    const first = await run_with(['65\n'], 0x07);
    const second = await run_with(['65\n'], 0x70);
    assert.equal(second.screen, first.screen);
    assert.deepEqual(second.events, ['entry', 'key', 'clear 70']);
});

// A module that imports what the page does not give: its instance cannot be
// made, as where the browser refuses the program's memory.
const unlinkable = new WebAssembly.Module(Uint8Array.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
    0x02, 0x0f, 0x01, 0x03, ...encode('env'), 0x07, ...encode('nothing'), 0x00, 0x00]));

test('an instance that cannot be made, or a run that stops in an error, before or after a pause: its failure, not an exit', async () => {
    const cases = [
        { name: 'no instance', options: { program: unlinkable }, error: WebAssembly.LinkError, ran: false, events: [] },
        // The colours to clear in are taken as the run begins.
        { name: 'an import throws before any pause', options: { broken: 'cursor_attribute' }, error: Error, ran: true,
            events: [] },
        { name: 'an import throws after the last pause', options: { broken: 'clear' }, error: Error, ran: true,
            events: ['entry', 'key'] },
    ];
    for (const { name, options, error, ran, events } of cases) {
        const run = await run_with(['65\n'], 0x07, options);
        assert.equal(run.status, undefined, `${name}: no exit`);
        assert.ok(run.failed instanceof error, `${name}: ${run.failed}`);
        assert.deepEqual([run.ran, run.events], [ran, events], name);
    }
});
