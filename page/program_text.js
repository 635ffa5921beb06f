// The program's WebAssembly as the text of the page's data block
// (<script id="program" type="text/plain">): the bytes in base64, as the
// page's build writes them.
//
// Base64's characters are ASCII and none of them markup, so the HTML parser
// hands the text back as it stands, and the page stays all ASCII, which the
// browser decodes and parses on its fast path: one byte a character, where
// a single character from 0x80 up would make the whole page two. The text is
// the bytes as they are, not deflated: the browser's only inflater,
// DecompressionStream, runs in WebKit as JavaScript of its own, cold at every
// load, for the longest step of the page's start there; and of the texts
// of raw bytes, base64 is the shortest for the HTML parser to go through
// (docs/benchmarks.md).
//
// The browser's own decoder, Uint8Array.fromBase64, makes the bytes at once,
// in native code; where it is missing (browsers from before 2025), atob.

// The bytes of `text`, bytes in base64 (ASCII whitespace ignored). Throws a
// SyntaxError, or atob's DOMException, on a text that is not that.
export function program_bytes(text) {
    if (typeof Uint8Array.fromBase64 === 'function') {
        return Uint8Array.fromBase64(text);
    }
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}
