// The program on the page: the WebAssembly that the page carries in its
// <script id="program"> data block (web/program_text.js), compiled once, and
// a new instance of it for each run.
//
// cannot_run resolves with null where the program can run, and otherwise
// with the reason, in Malay, for the page's status line. start_program(),
// once it has, takes the options of Emscripten's module factory (the page's
// console, the two streams' byte handlers, onExit) and starts one run.
//
// The WebAssembly is compiled and instantiated synchronously, once its bytes
// are out of the data block: it is small, and so the run reaches its prompt
// within the page's script and the promises it waits on, with no wait for
// another task in between. The page makes no request for it, so that a
// content security policy needs no connect-src.
import start_timbang from 'timbang-program';
import { program_bytes } from './program_text.js';
import { cannot_run as reasons } from './texts.js';

// A WebAssembly module with nothing in it: the magic number and version 1.
const empty_module = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);

async function compile() {
    if (typeof WebAssembly !== 'object') {
        return { reason: reasons.no_webassembly };
    }
    try {
        const bytes = program_bytes(document.getElementById('program').textContent);
        const module = new WebAssembly.Module(bytes);
        // Under a content security policy without 'wasm-unsafe-eval',
        // Chromium and Firefox refuse the module, but WebKit refuses only its
        // instances, which Emscripten makes inside the run, where a refusal
        // is written to the console and the run never starts. An instance of
        // the empty module is refused as any is, and costs next to nothing.
        new WebAssembly.Instance(new WebAssembly.Module(empty_module));
        return { module, reason: null };
    } catch (error) {
        // The browser's reason, without what WebKit adds on lines of its own
        // (the expression that failed, in the minified script).
        return { reason: reasons.refused(error.message.split('\n')[0].trim()) };
    }
}

let program = null;
export const cannot_run = compile().then((compiled) => {
    program = compiled;
    return compiled.reason;
});

export function start_program(options) {
    let ended = false;
    return start_timbang({
        ...options,
        onExit: (status) => {
            ended = true;
            options.onExit(status);
        },
        // Emscripten's runtime throws from quit() to stop the program where it
        // stands: at the run's end, after onExit, and also when main has come
        // back to it only because the run paused for the entry, where there is
        // nothing to stop. That throw would be the page's first, and a
        // browser's first throw costs about a millisecond, before the prompt.
        // So quit() throws at the end and for errors only.
        quit: (status, to_throw) => {
            if (ended || to_throw?.name !== 'ExitStatus') {
                throw to_throw;
            }
        },
        // Emscripten's hook for the WebAssembly's instance, handed over at once.
        instantiateWasm: (imports, receive_instance) => {
            const instance = new WebAssembly.Instance(program.module, imports);
            receive_instance(instance, program.module);
            return instance.exports;
        },
    });
}
