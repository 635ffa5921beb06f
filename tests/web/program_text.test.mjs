// The program's bytes as the text of the page's data block, under Node:
// web/program_text.js. What the HTML parser makes of that text is tried in
// the browsers (page.test.mjs).
//
//   node --test tests/web/program_text.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { program_bytes, program_text } from '../../web/program_text.js';

const every_byte = Uint8Array.from({ length: 256 }, (_, b) => b);
const bytes_of = (text) => new TextEncoder().encode(text);

test('every byte value comes back, alone, in runs and past a part of the text', () => {
    const cases = [
        { name: 'each value once', bytes: every_byte },
        { name: 'each value twice over, backwards', bytes: Uint8Array.from([...every_byte, ...every_byte].reverse()) },
        { name: 'what the parser would take for markup', bytes: bytes_of('</script><!--<script>\r\n\r\0') },
        { name: 'none', bytes: new Uint8Array(0) },
        // The text is made 8192 bytes at a time.
        { name: 'longer than a part', bytes: Uint8Array.from({ length: 20000 }, (_, i) => (i * 7919) % 256) },
    ];
    for (const { name, bytes } of cases) {
        const text = program_text(bytes);
        assert.equal(text.length, bytes.length, name);
        assert.deepEqual(program_bytes(text), bytes, name);
    }
});

test('the text holds no NUL, CR or "<", which the HTML parser would not hand back', () => {
    const text = program_text(every_byte);
    for (const c of ['\0', '\r', '<']) {
        assert.equal(text.includes(c), false, JSON.stringify(c));
    }
    // A byte below 0x80 stays one byte of the page, and one from 0x80 up two.
    const page_bytes = bytes_of(text).length;
    assert.equal(page_bytes, 125 + 2 * 131);
});
