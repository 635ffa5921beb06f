// The program's bytes out of the text of the page's data block, under Node
// (web/program_text.js), from the text the page's build writes: the bytes
// deflated, in base64. Node has no Uint8Array.fromBase64, so this is the
// way through atob; the browsers' own way is tried in page.test.mjs.
//
//   node --test tests/web/program_text.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateSync } from 'node:zlib';

import { program_bytes } from '../../web/program_text.js';

const text_of = (bytes) => deflateSync(bytes, { level: 9 }).toString('base64');
const every_byte = Uint8Array.from({ length: 256 }, (_, b) => b);

test('the bytes come back whole, however many and however they deflate', async () => {
    const cases = [
        { name: 'each value once', bytes: every_byte },
        { name: 'none', bytes: new Uint8Array(0) },
        // Inflated in several parts, which are put together.
        { name: 'far more than one part, hardly deflated', bytes: Uint8Array.from({ length: 300000 }, (_, i) => (i * 7919 + (i >> 9)) % 251) },
        { name: 'far more than one part, deflated to little', bytes: new Uint8Array(1 << 20).fill(7) },
    ];
    for (const { name, bytes } of cases) {
        assert.deepEqual(await program_bytes(text_of(bytes)), bytes, name);
    }
});

test('the text may be wrapped, as base64 often is', async () => {
    const text = text_of(every_byte).replace(/.{76}/g, '$&\r\n');
    assert.deepEqual(await program_bytes(` ${text}\n`), every_byte);
});

test('a text that is not deflated bytes in base64 is refused, not taken for a program', async () => {
    const whole = text_of(every_byte);
    const cases = [
        { name: 'not base64', text: 'this is not base64!' },
        { name: 'base64 of bytes that are not deflated', text: Buffer.from(every_byte).toString('base64') },
        { name: 'cut short', text: whole.slice(0, whole.length - 8) },
        { name: 'empty', text: '' },
    ];
    for (const { name, text } of cases) {
        await assert.rejects(program_bytes(text), undefined, name);
    }
});
