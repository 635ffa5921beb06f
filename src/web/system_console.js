// The JavaScript half of the web console (system_console.cpp): every function
// of the page's and the Node build's programs that is written in JavaScript,
// linked into both with --js-library (cmake/web.cmake). On the page they reach
// Module.page_console, the console that web/page_console.js declares; under
// Node there is no page_console, and the Node functions stand in for what the
// C library cannot see there.
//
// What pauses the run: the functions here that call Asyncify.handleSleep,
// each of which must be among the link's ASYNCIFY_IMPORTS (the link fails
// below otherwise), and every function of the program that can reach one of
// them, which Asyncify finds itself by its analysis of the whole program (see
// cmake/web.cmake).
const web_console = {
    page_has_screen: function () {
        return Module.page_console ? 1 : 0;
    },

    // The next part of the typed line, at most `size` bytes; 0 never comes,
    // since the page hands over a line only when Enter ends it.
    //
    // The run goes on inside wake_up: after the key wait it goes on to its
    // end, system_console::end_run's exit, which stops it by throwing
    // ExitStatus. That is the end of a run, not an error to leave to the page
    // as a rejected promise.
    page_read_line__deps: ['$Asyncify'],
    page_read_line: function (into, size) {
        return Asyncify.handleSleep(function (wake_up) {
            Module.page_console.read_line(size).then(function (bytes) {
                HEAPU8.set(bytes, into);  // after the wait: the memory may have grown in it
                try {
                    wake_up(bytes.length);
                } catch (e) {
                    if (!(e instanceof ExitStatus)) throw e;
                }
            });
        });
    },

    page_wait_for_key__deps: ['$Asyncify'],
    page_wait_for_key: function () {
        Asyncify.handleSleep(function (wake_up) {
            Module.page_console.wait_for_key().then(function () {
                try {
                    wake_up();
                } catch (e) {
                    if (!(e instanceof ExitStatus)) throw e;
                }
            });
        });
    },

    page_cursor_attribute: function () {
        return Module.page_console.cursor_attribute();
    },

    page_clear: function (attribute) {
        Module.page_console.clear(attribute);
    },

    // Under Node the C library's fstat knows nothing of the standard streams
    // (they are devices of the runtime's own), so the files behind them are
    // asked of Node, whose descriptors 0 to 2 they are.
    node_same_file: function (fd_a, fd_b) {
        try {
            var fs = require('fs');
            var file_a = fs.fstatSync(fd_a);
            var file_b = fs.fstatSync(fd_b);
            return file_a.dev === file_b.dev && file_a.ino === file_b.ino ? 1 : 0;
        } catch (e) {
            return 0;  // a descriptor with no file behind it
        }
    },

    // Node has no poll for a descriptor that another program left
    // non-blocking: a short sleep between tries instead (Atomics.wait blocks
    // the thread).
    node_pause: function () {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    },

#if !FILESYSTEM
    // The page links no file system layer (it has no files, and the layer was
    // most of its script); this stands in for it: what the C library writes
    // to the standard output and error goes straight to the page's console,
    // one call for each part of a write, both streams to its one screen in
    // the order written. The Node build keeps the layer, for the real files
    // behind its streams.
    //
    // The WASI call under every write of the C library: `iovs` is an array of
    // `iovs_len` (pointer, length) pairs. A byte for the screen is never
    // refused, so every write succeeds whole.
    fd_write: function (fd, iovs, iovs_len, written) {
        var total = 0;
        for (var i = 0; i < iovs_len; ++i) {
            var at = HEAPU32[(iovs >> 2) + 2 * i];
            var length = HEAPU32[(iovs >> 2) + 2 * i + 1];
            if (length > 0) {
                Module.page_console.write(HEAPU8.subarray(at, at + length));
            }
            total += length;
        }
        HEAPU32[written >> 2] = total;
        return 0;
    },
#endif
};

// A function that pauses but is not among the pausing imports would be
// called as a plain one, and the run would break at its first pause.
for (const name of Object.keys(web_console)) {
    if (String(web_console[name]).includes('Asyncify.handleSleep') && !ASYNCIFY_IMPORTS.includes(`env.${name}`)) {
        error(`${name} pauses (Asyncify.handleSleep) but is not among ASYNCIFY_IMPORTS`);
    }
}

mergeInto(LibraryManager.library, web_console);
