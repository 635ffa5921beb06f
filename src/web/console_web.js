// The page's half of console_web.cpp, linked into the page's program only
// (--js-library; see cmake/web.cmake): what the C library writes to the
// standard output and error goes straight to the page, which hands each byte
// to its screen (Module.stdout and Module.stderr, one call per byte).
//
// It stands in for Emscripten's file system layer, which the page does not
// link: the page has no files, and the layer was most of the page's script.
// The Node build keeps that layer, for the real files behind its streams.
mergeInto(LibraryManager.library, {
    // The WASI call under every write of the C library: `iovs` is an array of
    // `iovs_len` (pointer, length) pairs. A byte for the screen is never
    // refused, so every write succeeds whole.
    fd_write: function (fd, iovs, iovs_len, written) {
        var put = fd === 2 ? Module['stderr'] : Module['stdout'];
        var total = 0;
        for (var i = 0; i < iovs_len; ++i) {
            var at = HEAPU32[(iovs >> 2) + 2 * i];
            var length = HEAPU32[(iovs >> 2) + 2 * i + 1];
            for (var j = 0; j < length; ++j) {
                put(HEAPU8[at + j]);
            }
            total += length;
        }
        HEAPU32[written >> 2] = total;
        return 0;
    },
});
