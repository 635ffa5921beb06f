// The program's bytes out of the text of the page's data block, under Node
// (page/program_text.js), from the text the page's build writes: the bytes in
// base64. Node 20 has no Uint8Array.fromBase64, so this is the way through
// atob, which browsers without it take; the browsers' own way is tried in
// page.test.mjs.
//
//   node --test tests/web/program_text.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { program_bytes } from '../../page/program_text.js';

const every_byte = Uint8Array.from({ length: 256 }, (_, b) => b);
const base64 = (bytes) => Buffer.from(bytes).toString('base64');

test('the bytes come back whole, each value and none, however the last group is padded', () => {
    assert.equal(typeof Uint8Array.fromBase64, 'undefined', "this Node's own fromBase64 would be tried in place of atob");
    const cases = [every_byte, new Uint8Array(0), every_byte.subarray(0, 1), every_byte.subarray(0, 2),
        Uint8Array.from({ length: 70000 }, (_, i) => (i * 7919) % 251)];
    for (const bytes of cases) {
        assert.deepEqual(program_bytes(base64(bytes)), bytes, `${bytes.length} bytes`);
    }
});

test('the text may be wrapped, as base64 often is', () => {
    const text = base64(every_byte).replace(/.{76}/g, '$&\r\n');
    assert.deepEqual(program_bytes(` ${text}\n`), every_byte);
});

test('a text that is not base64 is refused, not taken for a program', () => {
    const whole = base64(every_byte);
    const cases = [
        { name: 'not base64', text: 'this is not base64!' },
        { name: 'cut short by one character', text: whole.slice(0, 5) },
        { name: 'a character of another alphabet', text: whole.replace('+', '-') },
    ];
    for (const { name, text } of cases) {
        assert.throws(() => program_bytes(text), undefined, name);
    }
});
