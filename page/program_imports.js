// What the page's program imports, for one run: the page's console (its
// `env` imports, declared in src/web/system_console.cpp) and the few calls of
// the WebAssembly System Interface that it makes for its standard streams
// (`wasi_snapshot_preview1`), each answered as a PC's console would, with
// the screen for both standard streams.
//
// With no page console (null), the `env` imports say that there is no
// screen, and the program never calls the others: so the whole-run suites
// run the program under Node, with Node's WASI for the streams
// (tests/web/run_program.mjs).
//
// An import that pauses the run, waiting through `run.pause`, is marked so
// here: the link must name it in its ASYNCIFY_IMPORTS, and cmake/web_page.mjs
// fails the page's build unless the marked ones are the link's list.
const pausing = (import_function) => Object.assign(import_function, { pauses: true });

// How the run ends: thrown from proc_exit, through the program, to the run's
// entry point, with the exit status.
export class program_exit {
    constructor(status) {
        this.status = status;
    }
}

// WASI's error numbers, and the type of a character device.
const success = 0;
const bad_descriptor = 8;
const character_device = 2;

// The program's name, its only argument: "timbang" and its NUL. Its bytes
// by hand: a TextEncoder would be the first, and have Chromium make the
// interface, a tenth of a millisecond before the prompt.
const program_name = Uint8Array.from('timbang\0', (c) => c.charCodeAt(0));

// The imports of one run. `page_console` is the page's (page/page_console.js),
// or null;
// `memory()` gives the instance's memory, once there is an instance; `run`
// is the run's paused_run (page/asyncify.js), through which the imports that
// pause wait.
export function program_imports(page_console, memory, run) {
    const bytes = () => new Uint8Array(memory().buffer);
    const words = () => new Uint32Array(memory().buffer);
    return {
        env: {
            page_has_screen: () => (page_console ? 1 : 0),
            // The next part of the typed line, 1 to `size` bytes, into the
            // program's memory once the wait is over.
            page_read_line: pausing((into, size) => run.pause(() => page_console.read_line(size), (line) => {
                bytes().set(line, into);
                return line.length;
            })),
            page_wait_for_key: pausing(() => run.pause(() => page_console.wait_for_key(), () => undefined)),
            page_cursor_attribute: () => page_console.cursor_attribute(),
            page_clear: (attribute) => page_console.clear(attribute),
        },
        wasi_snapshot_preview1: {
            args_sizes_get: (count_at, size_at) => {
                const word = words();
                word[count_at >> 2] = 1;
                word[size_at >> 2] = program_name.length;
                return success;
            },
            args_get: (argv_at, text_at) => {
                bytes().set(program_name, text_at);
                words()[argv_at >> 2] = text_at;
                return success;
            },
            proc_exit: (status) => {
                throw new program_exit(status);
            },
            // The standard streams are the screen, a character device; there
            // are no other files.
            fd_fdstat_get: (fd, stat_at) => {
                if (fd > 2) {
                    return bad_descriptor;
                }
                // fdstat: the file type (a byte), its flags, and two sets of
                // rights, each 64 bits: all of them.
                bytes().fill(0, stat_at, stat_at + 8);
                bytes()[stat_at] = character_device;
                words().fill(0xffffffff, (stat_at + 8) >> 2, (stat_at + 24) >> 2);
                return success;
            },
            // The screen is a file of its own for each stream, as the program
            // asks only where there is no screen. filestat: the device, the
            // file's number, each 64 bits, then its type (a byte), all that
            // the program reads.
            fd_filestat_get: (fd, stat_at) => {
                if (fd > 2) {
                    return bad_descriptor;
                }
                bytes().fill(0, stat_at, stat_at + 64);
                bytes()[stat_at + 8] = fd;
                bytes()[stat_at + 16] = character_device;
                return success;
            },
            // The screen takes every write at once and the line comes through
            // page_read_line, so nothing waits here: each subscription is an
            // event at once. A subscription is 48 bytes, its userdata (64
            // bits) first and its type at byte 8; an event 32, its userdata,
            // its error (16 bits, none) and its type at byte 10.
            poll_oneoff: (in_at, out_at, count, count_at) => {
                const byte = bytes();
                byte.fill(0, out_at, out_at + 32 * count);
                for (let i = 0; i < count; ++i) {
                    byte.copyWithin(out_at + 32 * i, in_at + 48 * i, in_at + 48 * i + 8);
                    byte[out_at + 32 * i + 10] = byte[in_at + 48 * i + 8];
                }
                words()[count_at >> 2] = count;
                return success;
            },
            // The standard input is the page's line (page_read_line); the C
            // library's read of it is never reached.
            fd_read: () => bad_descriptor,
            // What the program writes to either stream, to the screen, in the
            // order written, each part of the write as it stands in memory.
            // `iovs` is an array of `iovs_len` (address, length) pairs.
            fd_write: (fd, iovs, iovs_len, written_at) => {
                if (fd < 1 || fd > 2) {
                    return bad_descriptor;
                }
                const word = words();
                let total = 0;
                for (let i = 0; i < iovs_len; ++i) {
                    const at = word[(iovs >> 2) + 2 * i];
                    const length = word[(iovs >> 2) + 2 * i + 1];
                    if (length > 0) {
                        page_console.write(bytes().subarray(at, at + length));
                    }
                    total += length;
                }
                word[written_at >> 2] = total;
                return success;
            },
        },
    };
}
