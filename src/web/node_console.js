// What the Node build's program imports from its host (system_console.cpp),
// linked into it with --js-library (cmake/web.cmake). Under Node there is no
// page: the page's console answers that there is no screen, and its other
// functions are never reached. The host's two functions stand in for what the
// C library cannot see there. The page's program imports the same functions
// from the page (web/program_imports.js).
const node_console = {
    page_has_screen: function () {
        return 0;
    },
    page_read_line: function (into, size) {
        abort('page_read_line: no page under Node');
    },
    page_wait_for_key: function () {
        abort('page_wait_for_key: no page under Node');
    },
    page_cursor_attribute: function () {
        abort('page_cursor_attribute: no page under Node');
    },
    page_clear: function (attribute) {
        abort('page_clear: no page under Node');
    },

    // Under Node the C library's fstat knows nothing of the standard streams
    // (they are devices of the runtime's own), so the files behind them are
    // asked of Node, whose descriptors 0 to 2 they are.
    host_same_file: function (fd_a, fd_b) {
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
    host_pause: function () {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    },
};

mergeInto(LibraryManager.library, node_console);
