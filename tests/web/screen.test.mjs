// The screen's cells and what a screen reader is told, under Node, with no
// browser: page/screen.js's screen_cells and reader_log.
//
//   node --test tests/web/screen.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { columns, rows, screen_cells, reader_log, spoken_line } from '../../page/screen.js';

const blank = ' '.repeat(columns);

function write(cells, text) {
    for (const c of text) {
        cells.write_byte(c.charCodeAt(0));
    }
}

// The screen's rows with their blanks taken off the end, the last blank rows
// left out.
function shown(cells) {
    const text = Array.from({ length: rows }, (_, r) => cells.text(r).trimEnd());
    while (text.length > 0 && text.at(-1) === '') {
        text.pop();
    }
    return text;
}

test('bytes written: their cells and where the cursor stands', () => {
    const cases = [
        { name: 'a line end goes to column 0 of the next row', bytes: 'ab\ncd', rows: ['ab', 'cd'], cursor: [1, 2] },
        { name: 'two line ends leave an empty row', bytes: 'ab\n\ncd', rows: ['ab', '', 'cd'], cursor: [2, 2] },
        { name: 'CR goes back to column 0 and writes over', bytes: 'abc\rX', rows: ['Xbc'], cursor: [0, 1] },
        { name: 'BS goes one cell back', bytes: 'ab\bX', rows: ['aX'], cursor: [0, 2] },
        { name: 'BS stops at column 0', bytes: 'a\n\b\bX', rows: ['a', 'X'], cursor: [1, 1] },
        { name: 'BEL writes nothing', bytes: 'a\x07b', rows: ['ab'], cursor: [0, 2] },
        { name: 'a control byte shows its PC glyph', bytes: '\x01\x1a', rows: ['☺→'], cursor: [0, 2] },
        { name: 'past column 79 the row wraps', bytes: 'x'.repeat(81), rows: ['x'.repeat(80), 'x'], cursor: [1, 1] },
        { name: 'exactly 80 cells: the cursor on the next row', bytes: 'y'.repeat(80), rows: ['y'.repeat(80)], cursor: [1, 0] },
    ];
    for (const row of cases) {
        const cells = new screen_cells(0x07);
        write(cells, row.bytes);
        assert.deepEqual(shown(cells), row.rows, row.name);
        assert.deepEqual([cells.row, cells.col], row.cursor, row.name);
    }
});

test('past the last row the screen scrolls up, the new row blank in the current attribute', () => {
    const cells = new screen_cells(0x07);
    for (let i = 0; i < rows; ++i) {
        write(cells, `line ${i}\n`);
    }
    cells.attribute = 0x1f;
    write(cells, 'last');
    // 25 line ends: the first line has gone, the cursor is on the last row.
    assert.equal(cells.text(0).trimEnd(), 'line 1');
    assert.equal(cells.text(rows - 2).trimEnd(), `line ${rows - 1}`);
    assert.equal(cells.text(rows - 1).trimEnd(), 'last');
    assert.deepEqual([cells.row, cells.col], [rows - 1, 4]);
    write(cells, '\n');
    assert.equal(cells.text(rows - 1), blank);
    const last_row = cells.attributes.slice((rows - 1) * columns);
    assert.ok(last_row.every((a) => a === 0x1f), 'the new row in the current attribute');
    assert.equal(cells.attributes[0], 0x07, 'the rows moved up keep their own');
    assert.equal(cells.dirty.size, rows, 'every row to be drawn again');
});

test('erasing back: within a row, across a row end, and at the top-left corner', () => {
    const cases = [
        { name: 'within a row', bytes: 'abc', erases: 1, rows: ['ab'], cursor: [0, 2], erased: ['c'] },
        { name: 'across the row end: the last cell of the row above', bytes: `${'z'.repeat(80)}`, erases: 1,
            rows: ['z'.repeat(79)], cursor: [0, 79], erased: ['z'] },
        { name: 'after a line end: the blank at the end of the row above', bytes: 'ab\n', erases: 1,
            rows: ['ab'], cursor: [0, 79], erased: [' '] },
        { name: 'at the top-left corner, nothing', bytes: '', erases: 2, rows: [], cursor: [0, 0], erased: [null, null] },
        { name: 'back to the corner and no further', bytes: 'q', erases: 2, rows: [], cursor: [0, 0], erased: ['q', null] },
    ];
    for (const row of cases) {
        const cells = new screen_cells(0x07);
        write(cells, row.bytes);
        const erased = [];
        for (let i = 0; i < row.erases; ++i) {
            const code = cells.erase_back();
            erased.push(code === null ? null : String.fromCharCode(code));
        }
        assert.deepEqual(shown(cells), row.rows, row.name);
        assert.deepEqual([cells.row, cells.col], row.cursor, row.name);
        assert.deepEqual(erased, row.erased, row.name);
    }
});

test('the clear: every cell blank in the given attribute, which becomes the current one', () => {
    const cells = new screen_cells(0x1f);
    write(cells, 'abc\ndef');
    cells.attribute = 0x4e;
    write(cells, 'g');
    assert.equal(cells.cursor_attribute(), 0x1f, 'the cell under the cursor, not yet written');
    assert.equal(cells.attributes[columns + 3], 0x4e, 'a cell written takes the current attribute');
    cells.clear(0x1f);
    assert.deepEqual(shown(cells), []);
    assert.ok(cells.attributes.every((a) => a === 0x1f));
    assert.deepEqual([cells.row, cells.col, cells.attribute], [0, 0, 0x1f]);
    write(cells, 'h');
    assert.equal(cells.attributes[0], 0x1f);
});

test('what is said for a line of output', () => {
    const cases = [
        ['Masukkan berat anda dalam (cm): ', 'Masukkan berat anda dalam (cm):'],
        [' Design by zUq', 'Design by zUq'],
        ['', null],
        [' '.repeat(80), null],
        ['*'.repeat(48), 'garis 48 tanda bintang'],
        [`${'*'.repeat(49)}   `, 'garis 49 tanda bintang'],
        ['---', 'garis 3 -'],
        // Near misses: too short to be a line of signs, or not one sign alone.
        ['**', '**'],
        ['!! Keputusanya', '!! Keputusanya'],
        ['*-*-', '*-*-'],
        ['aaaa', 'aaaa'],
        // Letters and digits beyond ASCII are not signs either; other signs are.
        ['ÇÇÇÇ', 'ÇÇÇÇ'],
        ['ααα', 'ααα'],
        ['²²²', '²²²'],
        ['1111', '1111'],
        ['  ═══', 'garis 3 ═'],
        ['\u00a0***', 'garis 3 tanda bintang'],
    ];
    for (const [line, said] of cases) {
        assert.equal(spoken_line(line), said, JSON.stringify(line));
    }
});

test('the log: output once, line by line; typing as typed; the clear as one sentence', () => {
    const stars = (n) => '*'.repeat(n);
    const cases = [
        {
            name: 'the title and the prompt, said when the program begins to read',
            steps: [['output', `${stars(48)}\nIni adalah program untuk menimbang berat anda!!\n${stars(48)}\n`],
                ['output', 'Masukkan berat anda dalam (cm): '], ['flush']],
            said: ['garis 48 tanda bintang', 'Ini adalah program untuk menimbang berat anda!!', 'garis 48 tanda bintang',
                'Masukkan berat anda dalam (cm):'],
            flushed: ['Masukkan berat anda dalam (cm):'],
        },
        {
            name: 'typing 6, 5 and a Backspace: each key, never the row',
            steps: [['output', 'Masukkan: '], ['flush'], ['typed', '6'], ['typed', '5'], ['erased', '5'], ['typed', ' ']],
            said: ['Masukkan:', '6', '5', '5 dipadam', 'jarak'],
        },
        {
            name: 'the verdict and what follows, blank lines left out',
            steps: [['output', '\n!! Keputusanya  Boleh tahan aa\n\n\n\n\n\n Design by zUq\n\n\n'], ['flush']],
            said: ['!! Keputusanya  Boleh tahan aa', 'Design by zUq'],
        },
        {
            name: 'a flush with nothing written says nothing, twice',
            steps: [['flush'], ['output', 'x\n'], ['flush']],
            said: ['x'],
            flushed: ['', ''],
        },
        {
            name: 'the clear, and no line of blanks',
            steps: [['output', 'abc'], ['cleared'], ['flush'], ['output', '   \n']],
            said: ['Skrin dikosongkan.'],
        },
        {
            name: 'a paste longer than a row: once, its length and its start; a row of them as typed',
            steps: [['typed', `65${'0'.repeat(99998)}`], ['typed', '7'.repeat(80)]],
            said: [`100000 aksara ditaip: 65${'0'.repeat(18)}\u2026`, '7'.repeat(80)],
        },
        {
            name: 'a BS in the output takes a character back',
            steps: [['output', 'ab\bc\r\n']],
            said: ['ac'],
        },
    ];
    for (const row of cases) {
        const said = [];
        const log = new reader_log((text) => said.push(text));
        const flushed = [];
        for (const [step, text] of row.steps) {
            if (step === 'output') {
                for (const c of text) {
                    log.output(c.charCodeAt(0));
                }
            } else if (step === 'flush') {
                flushed.push(log.flush());
            } else {
                log[step](text);
            }
        }
        assert.deepEqual(said, row.said, row.name);
        if (row.flushed) {
            assert.deepEqual(flushed, row.flushed, `${row.name}: what each flush returns`);
        }
    }
});
