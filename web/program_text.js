// The program's WebAssembly as the text of an HTML data block
// (<script type="application/wasm">), one character a byte: gzipped, it
// takes 2.4 KB more than the bytes' own gzip, where base64, whose characters
// each hold 6 bits of 3-byte groups and so hide the bytes' repeats, took 5 KB
// more.
//
// Byte b is the character of code point b, except the three that the HTML
// parser would not hand back as they stand: NUL (read as U+FFFD), CR (read
// as LF, and CR LF as one LF) and '<' (which may end the element or open a
// comment that hides its end). Those are code point 0x100 + b. The page is
// UTF-8, so a byte from 0x80 up takes two bytes of the page, and those three
// two each. Any character's low 8 bits are its byte.

const moved = [0x00, 0x0d, 0x3c];

// The text of `bytes` (a Uint8Array), for the page's build.
export function program_text(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192) {
        const part = Array.from(bytes.subarray(at, at + 8192), (b) => (moved.includes(b) ? 0x100 + b : b));
        text += String.fromCharCode(...part);
    }
    return text;
}

// The bytes of a data block's text, on the page.
export function program_bytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
        bytes[i] = text.charCodeAt(i);  // a Uint8Array keeps the low 8 bits
    }
    return bytes;
}
