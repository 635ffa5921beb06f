// The program's WebAssembly as the text of the page's data block
// (<script id="program" type="text/plain">): the bytes deflated (zlib's
// format, by the page's build), then in base64.
//
// Base64's characters are ASCII and none of them markup, so the HTML parser
// hands the text back as it stands, and the page stays all ASCII, which the
// browser decodes and parses on its fast path: one byte a character, where
// a single character from 0x80 up would make the whole page two. Deflated
// first, the text has fewer characters than the program has bytes, and
// gzipped, it takes hardly more than the bytes' own gzip, less than base64
// of the bytes themselves or one character a byte (docs/benchmarks.md).
//
// The browser does the work: Uint8Array.fromBase64 (atob where it is
// missing) and DecompressionStream, whose every step is a promise's, so
// that the program is ready before the page's script has given the browser
// back its turn.

// The bytes of `text`, deflated bytes in base64 (ASCII whitespace ignored).
// Rejects on a text that is not that.
export async function program_bytes(text) {
    const packed = typeof Uint8Array.fromBase64 === 'function'
        ? Uint8Array.fromBase64(text)
        : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const inflating = new DecompressionStream('deflate');
    const writer = inflating.writable.getWriter();
    // Their errors are the reader's too, and are taken there.
    writer.write(packed).catch(() => {});
    writer.close().catch(() => {});

    const reader = inflating.readable.getReader();
    const parts = [];
    let length = 0;
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
        parts.push(part.value);
        length += part.value.length;
    }
    if (parts.length === 1) {
        return parts[0];
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
    }
    return bytes;
}
