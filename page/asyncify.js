// The pauses of a run, with Asyncify (binaryen's pass, applied at the link):
// the program's WebAssembly stays a plain sequence of calls, and where it
// calls an import that waits for the page (the entry, the key), the wait is
// taken apart into an unwinding, which returns from the run's entry point
// with the run's state saved in memory, and, once the page's promise
// settles, a rewinding, which enters the entry point again and comes back
// down to the same import, which then returns what the promise gave.
//
// The link decides which of the program's functions can unwind (cmake/web.cmake:
// every function that can reach an import that pauses); the imports that
// pause are named once, in page/program_imports.js.

// asyncify_get_state()'s answers.
const unwinding = 1;
const rewinding = 2;

// What the run's saved state may take: its stack of calls, as Asyncify
// writes it; Emscripten's own runtime gives it as much.
const saved_state_size = 4096;

// One run of an instance's entry point, with its pauses. `on_error` is given
// what the run throws, from its start or from any part after a pause.
export class paused_run {
    constructor(on_error) {
        this.on_error = on_error;
        this.exports = null;
        this.entry = null;
        this.state = 0;  // the saved state's address, once a pause needed it
        this.value = undefined;  // what the last wait gave
    }

    // Runs the export `entry` of `exports` (the instance's, with Asyncify's
    // own and malloc) to its end, or to its first pause.
    start(exports, entry) {
        this.exports = exports;
        this.entry = exports[entry];
        this.go_on();
    }

    // Called by an import that pauses, with the wait, a function that
    // returns a promise, and what the import returns once it settles, from
    // the value it gave. Returns what the import returns.
    pause(wait, result) {
        const exports = this.exports;
        if (exports.asyncify_get_state() === rewinding) {
            exports.asyncify_stop_rewind();
            return result(this.value);
        }
        if (this.state === 0) {
            this.state = exports.malloc(8 + saved_state_size);
        }
        // The saved state's header: where its data starts, and where it ends.
        const header = new Uint32Array(exports.memory.buffer, this.state, 2);
        header[0] = this.state + 8;
        header[1] = this.state + 8 + saved_state_size;
        wait().then((value) => {
            this.value = value;
            exports.asyncify_start_rewind(this.state);
            this.go_on();
        });
        exports.asyncify_start_unwind(this.state);
        return 0;  // not seen: the run unwinds from here
    }

    go_on() {
        try {
            this.entry();
        } catch (error) {
            this.on_error(error);
            return;
        }
        if (this.exports.asyncify_get_state() === unwinding) {
            this.exports.asyncify_stop_unwind();
        }
    }
}
