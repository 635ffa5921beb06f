// One run of the page's program: a new instance of its module, with the
// page's imports (page/program_imports.js) and no other runtime. The program
// is a WASI command: its entry point _start runs the C++ program's main and
// ends in proc_exit; where it waits for the page, it pauses (page/asyncify.js).
import { paused_run } from './asyncify.js';
import { program_exit, program_imports } from './program_imports.js';

// Runs the program in `module` on `page_console`; onExit gets its exit
// status at its end, and onFail, in its place, the error where the instance
// cannot be made (its memory refused, say; `ran` false) or the run stops in
// one (a trap, or an error of the page's own in an import; `ran` true), at the
// start or after a pause.
export function run_program(module, { page_console, onExit, onFail }) {
    const run = new paused_run((error) => {
        if (error instanceof program_exit) {
            onExit(error.status);
        } else {
            onFail(error, true);
        }
    });
    let instance;
    try {
        instance = new WebAssembly.Instance(module, program_imports(page_console, () => instance.exports.memory, run));
    } catch (error) {
        onFail(error, false);
        return;
    }
    run.start(instance.exports, '_start');
}
