// The program on the page: the WebAssembly that the page carries in its
// <script id="program"> data block (page/program_text.js), compiled once, and
// a new instance of it for each run, as a process is.
//
// cannot_run resolves with null where the program can run, and otherwise
// with the reason, in Malay, for the page's status line: a browser without
// WebAssembly, or too old for the page (page/browser_check.js), or one that
// refuses the program. start_program(), once it has, takes the page's console,
// onExit and onFail (page/page_console.js's run_options) and starts one run.
//
// The WebAssembly is compiled and instantiated synchronously, once its bytes
// are out of the data block: it is small, and so the run reaches its prompt
// within the page's script and the promises it waits on, with no wait for
// another task in between. The page makes no request for it, so that a
// content security policy needs no connect-src. Each run is page/program_run.js's.
import { program_bytes } from './program_text.js';
import { run_program } from './program_run.js';
import { missing_feature, oldest_browsers } from './browser_check.js';
import { cannot_run as reasons } from './texts.js';

// A WebAssembly module with nothing in it: the magic number and version 1.
const empty_module = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);

// The browser's reason for an error, without what WebKit adds on lines of
// its own (the expression that failed, in the minified script).
export const reason_of = (error) => String(error?.message ?? error).split('\n')[0].trim();

async function compile() {
    if (typeof WebAssembly !== 'object') {
        return { reason: reasons.no_webassembly };
    }
    const missing = missing_feature();
    if (missing !== null) {
        return { reason: reasons.too_old(missing, oldest_browsers) };
    }
    try {
        const module = new WebAssembly.Module(program_bytes(document.getElementById('program').textContent));
        // Under a content security policy without 'wasm-unsafe-eval',
        // Chromium and Firefox refuse the module, but WebKit refuses only its
        // instances, which are made inside the run. An instance of the empty
        // module is refused as any is, and costs next to nothing.
        new WebAssembly.Instance(new WebAssembly.Module(empty_module));
        return { module, reason: null };
    } catch (error) {
        return { reason: reasons.refused(reason_of(error)) };
    }
}

let module = null;
export const cannot_run = compile().then((compiled) => {
    module = compiled.module ?? null;
    return compiled.reason;
});

export function start_program(options) {
    run_program(module, options);
}
