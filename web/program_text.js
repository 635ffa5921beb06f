// The program's WebAssembly as the text of the page's data block
// (<script id="program" type="text/plain">): the bytes in hexadecimal, two
// lowercase digits a byte, as the page's build writes them.
//
// Hexadecimal digits are ASCII and none of them markup, so the HTML parser
// hands the text back as it stands, and the page stays all ASCII, which the
// browser decodes and parses on its fast path: one byte a character, where
// a single character from 0x80 up would make the whole page two. Gzipped,
// the text takes little more than the bytes' own gzip, less than base64 of
// the bytes (a digit stands for half a byte, whole, where base64's
// characters straddle the bytes and hide their repeats from gzip).
//
// The browser's own decoder, Uint8Array.fromHex, makes the bytes at once, in
// native code; the page needs no inflating, whose streams WebKit runs as
// JavaScript of its own, cold at every load, for the longest step of the
// page's start (docs/benchmarks.md). Where fromHex is missing (browsers from
// before 2025) a loop here does the same.

const hex_text = /^(?:[0-9a-fA-F]{2})*$/;

// The bytes of `text`, bytes in hexadecimal. Throws a SyntaxError on a text
// that is not that, as fromHex does.
export function program_bytes(text) {
    if (typeof Uint8Array.fromHex === 'function') {
        return Uint8Array.fromHex(text);
    }
    if (!hex_text.test(text)) {
        throw new SyntaxError('the program is not in hexadecimal');
    }
    const bytes = new Uint8Array(text.length / 2);
    for (let i = 0; i < bytes.length; ++i) {
        bytes[i] = parseInt(text.substr(2 * i, 2), 16);
    }
    return bytes;
}
