// One run of the page's program: a new instance of its module, with the
// page's imports (page/program_imports.js) and no other runtime. The program
// is a WASI command: its entry point _start runs the C++ program's main and
// ends in proc_exit; where it waits for the page, it pauses (page/asyncify.js).
import { paused_run } from './asyncify.js';
import { program_exit, program_imports } from './program_imports.js';

// Runs the program in `module` on `page_console`; onExit gets its exit
// status at its end. An error of the program's own (a trap) is thrown from
// where it happens: from here, or from the promise after a pause.
export function run_program(module, { page_console, onExit }) {
    const run = new paused_run((error) => {
        if (!(error instanceof program_exit)) {
            throw error;
        }
        onExit(error.status);
    });
    const instance = new WebAssembly.Instance(module,
        program_imports(page_console, () => instance.exports.memory, run));
    run.start(instance.exports, '_start');
}
