// The program on the page: the WebAssembly that the page carries in its
// <script id="program" type="application/wasm"> element, as base64, compiled
// once, and a new instance of it for each run.
//
// program_start() says whether the program can run here: null if it can,
// otherwise the reason, in Malay, for the page's status line. start_program()
// takes the options of Emscripten's module factory (the page's console, the
// two streams' byte handlers, onExit) and starts one run.
//
// The base64 is decoded by the browser (Uint8Array.fromBase64, or atob where
// that is missing) and never by a loop of ours over its text; the page makes no
// request for it either, so that a content security policy needs no
// connect-src.
import start_timbang from 'timbang-program';

const cannot_run = 'Pelayar ini tidak dapat menjalankan timbang: ';

function program_bytes() {
    const text = document.getElementById('program').textContent;
    if (Uint8Array.fromBase64) {
        return Uint8Array.fromBase64(text);
    }
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

// Compiling starts as soon as the page's script runs, while the page sets up
// its screen.
const compiled = typeof WebAssembly === 'object' ? WebAssembly.compile(program_bytes()) : null;

export async function program_start() {
    if (!compiled) {
        return `${cannot_run}WebAssembly dimatikan, atau tidak disokong olehnya.`;
    }
    try {
        await compiled;
        return null;
    } catch (error) {
        return `${cannot_run}WebAssembly program ini tidak dapat dimuatkan (${error.message}).`;
    }
}

export function start_program(options) {
    return start_timbang({
        ...options,
        // Emscripten's hook for the WebAssembly's instance: the module is
        // compiled already, and only instantiated here.
        instantiateWasm: (imports, receive_instance) => {
            compiled.then((module) => WebAssembly.instantiate(module, imports)).then(receive_instance);
            return {};
        },
    });
}
