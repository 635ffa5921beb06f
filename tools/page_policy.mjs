// The content security policy under which the page runs, and nothing more:
// its inline script and style by their hashes, 'wasm-unsafe-eval' to compile
// its WebAssembly, and data: images for its icon (data:, which keeps the
// browser from asking the server for /favicon.ico). Everything else is
// refused: the page loads no other file and connects nowhere.
//
//   node tools/page_policy.mjs build-web/timbang.html
//
// prints the header as a server sends it. Any change to the page's script or
// style changes the hashes, so the policy is never written by hand:
// tools/release.sh writes it beside the page it ships (timbang-<version>.csp),
// and the start tests serve the page with what this prints.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// The scripts that run: no src, and no type or a JavaScript one. A data block
// such as the one that holds the program's WebAssembly as text
// (type="text/plain") never runs, and no policy applies to it.
function runs(attributes) {
    const type = /\stype\s*=\s*"([^"]*)"/i.exec(attributes);
    return !/\ssrc\s*=/i.test(attributes) &&
        (!type || ['', 'module', 'text/javascript', 'application/javascript'].includes(type[1].toLowerCase()));
}

export function page_policy(page) {
    const scripts = [...page.matchAll(/<script(\s[^>]*)?>([\s\S]*?)<\/script>/gi)]
        .filter(([, attributes = '']) => runs(attributes))
        .map(([, , text]) => hash(text));
    const styles = [...page.matchAll(/<style(\s[^>]*)?>([\s\S]*?)<\/style>/gi)].map(([, , text]) => hash(text));
    return [
        "default-src 'none'",
        `script-src ${[...scripts, "'wasm-unsafe-eval'"].join(' ')}`,
        ...(styles.length > 0 ? [`style-src ${styles.join(' ')}`] : []),
        'img-src data:',
    ].join('; ');
}

export const header = (page) => `Content-Security-Policy: ${page_policy(page)}`;

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [page_file] = process.argv.slice(2);
    if (!page_file) {
        console.error('usage: page_policy.mjs PAGE');
        process.exit(2);
    }
    console.log(header(readFileSync(page_file, 'utf8')));
}
