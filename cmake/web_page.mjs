// Makes the page, one self-contained file: web/shell.html with the program's
// WebAssembly (as base64, in <script id="program" type="application/wasm">)
// and one script, the page's ES modules and Emscripten's module factory
// bundled and minified by esbuild.
//
//   node web_page.mjs ESBUILD SHELL ENTRY PROGRAM_JS PROGRAM_WASM OUTPUT
//
// Beside OUTPUT it writes OUTPUT.d, the files the script was made of, for the
// build to remake the page when one of them changes, new modules included.
//
// A page opened from disk (file://) may not import other files, hence one
// script. ENTRY (web/main.js) imports the factory as 'timbang-program', which
// esbuild resolves to PROGRAM_JS. esbuild fails on an import it cannot resolve
// or a name a module does not export; a warning fails the page too, since
// each of its warnings is about code that does not do what it says.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [esbuild, shell, entry, program_js, program_wasm, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: web_page.mjs ESBUILD SHELL ENTRY PROGRAM_JS PROGRAM_WASM OUTPUT');
    process.exit(2);
}

function fail(message) {
    console.error(`web_page.mjs: ${message}`);
    process.exit(1);
}

const scratch = mkdtempSync(join(tmpdir(), 'timbang-page-'));
const bundle = join(scratch, 'page.js');
const metafile = join(scratch, 'meta.json');
const bundled = spawnSync(esbuild, [
    entry,
    '--bundle',
    '--format=iife',
    '--minify',
    // The page is UTF-8: the screen's code page stays as its characters.
    '--charset=utf8',
    '--legal-comments=none',
    `--alias:timbang-program=${resolve(program_js)}`,
    '--log-level=warning',
    '--color=false',
    `--outfile=${bundle}`,
    `--metafile=${metafile}`,
], { encoding: 'utf8' });
if (bundled.error) {
    fail(`cannot run ${esbuild}: ${bundled.error.message}`);
}
if (bundled.stderr) {
    process.stderr.write(bundled.stderr);
}
if (bundled.status !== 0 || bundled.stderr.trim() !== '') {
    fail(`esbuild did not bundle ${entry} cleanly`);
}
const script = readFileSync(bundle, 'utf8').trimEnd();
const inputs = Object.keys(JSON.parse(readFileSync(metafile, 'utf8')).inputs).map((path) => resolve(path));
rmSync(scratch, { recursive: true });
// Inside a <script> element the HTML parser would take these for the end of
// the element, or for a comment that hides it.
for (const marker of ['</script', '<!--', '<script']) {
    if (script.toLowerCase().includes(marker)) {
        fail(`the bundled script holds "${marker}", which an inline script may not`);
    }
}

const wasm = readFileSync(program_wasm).toString('base64');

let page = readFileSync(shell, 'utf8');
for (const [marker, text] of [['<!-- timbang:program -->', wasm], ['<!-- timbang:script -->', script]]) {
    const at = page.indexOf(marker);
    if (at === -1 || page.indexOf(marker, at + 1) !== -1) {
        fail(`${shell} must hold ${marker} once`);
    }
    page = page.slice(0, at) + text + page.slice(at + marker.length);
}
writeFileSync(output, page);
const escape = (path) => path.replace(/[ #$]/g, (c) => (c === '$' ? '$$' : `\\${c}`));
writeFileSync(`${output}.d`, `${escape(output)}: ${inputs.map(escape).join(' ')}\n`);
