// The page's program, timbang.wasm, run as a command under Node for the
// whole-run suites (tests/pipe.bats): the page's own imports with no page
// console, so that the program finds no screen (no key wait, no clear, as a
// POSIX run with no terminal), and Node's WASI for the standard streams,
// which are the process's own. The exit status is the program's.
//
//   node tests/web/run_program.mjs build-web/timbang.wasm [ARGUMENT...]
import { readFileSync } from 'node:fs';

import { program_imports } from '../../page/program_imports.js';

const [wasm, ...args] = process.argv.slice(2);
if (!wasm) {
    console.error('usage: run_program.mjs TIMBANG_WASM [ARGUMENT...]');
    process.exit(2);
}

// Node warns, on the standard error, that its WASI is experimental: that line
// would stand among the program's own. Other warnings are still shown.
const warn = process.listeners('warning');
process.removeAllListeners('warning');
process.on('warning', (warning) => {
    if (warning.name !== 'ExperimentalWarning') {
        warn.forEach((listener) => listener(warning));
    }
});
const { WASI } = await import('node:wasi');

const wasi = new WASI({ version: 'preview1', args: ['timbang', ...args], env: {}, returnOnExit: true });
const instance = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(wasm)), {
    ...program_imports(null, () => instance.exports.memory, null),
    wasi_snapshot_preview1: wasi.wasiImport,
});
process.exitCode = wasi.start(instance);
