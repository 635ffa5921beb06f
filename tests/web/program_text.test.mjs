// The program's bytes out of the text of the page's data block, under Node
// (web/program_text.js), from the text the page's build writes: the bytes in
// hexadecimal. Node 20 has no Uint8Array.fromHex, so this is the page's own
// loop, which browsers without it take; the browsers' own way is tried in
// page.test.mjs.
//
//   node --test tests/web/program_text.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { program_bytes } from '../../web/program_text.js';

const every_byte = Uint8Array.from({ length: 256 }, (_, b) => b);

test('the bytes come back whole, each value and none', () => {
    assert.equal(typeof Uint8Array.fromHex, 'undefined', "this Node's own fromHex would be tried in place of the loop");
    for (const bytes of [every_byte, new Uint8Array(0), Uint8Array.from({ length: 70000 }, (_, i) => (i * 7919) % 251)]) {
        assert.deepEqual(program_bytes(Buffer.from(bytes).toString('hex')), bytes);
    }
    // Capitals too, as fromHex takes them.
    assert.deepEqual(program_bytes('00FFaB'), Uint8Array.from([0x00, 0xff, 0xab]));
});

test('a text that is not bytes in hexadecimal is refused, not taken for a program', () => {
    const whole = Buffer.from(every_byte).toString('hex');
    const cases = [
        { name: 'an odd count of digits', text: whole.slice(0, -1) },
        { name: 'a letter beyond f', text: `${whole.slice(0, 10)}g0${whole.slice(12)}` },
        { name: 'base64', text: Buffer.from(every_byte).toString('base64') },
        { name: 'wrapped', text: `${whole.slice(0, 76)}\n${whole.slice(76)}` },
        { name: 'a sign, which parseInt would take', text: '+1ff' },
    ];
    for (const { name, text } of cases) {
        assert.throws(() => program_bytes(text), SyntaxError, name);
    }
});
