// What the page's scripts say, in Malay as the program is: the line under
// the screen, the keys' field's name, and what a screen reader is told of the
// screen. The texts that stand before any script runs (the screen's and the
// log's names, the buttons, the line said where the script does not run) are
// the page's own, in page/shell.html.

// On the line under the screen when the browser cannot run the program, and why.
export const cannot_run = {
    no_webassembly: 'Pelayar ini tidak dapat menjalankan timbang: WebAssembly dimatikan, atau tidak disokong olehnya.',
    // With the browser's own reason.
    refused: (reason) => `Pelayar ini tidak dapat menjalankan timbang: WebAssembly program ini tidak dapat dimuatkan (${reason}).`,
    // A browser older than the oldest ones the page supports: what it lacks.
    too_old: (feature, oldest) =>
        `Pelayar ini tidak dapat menjalankan timbang: ia terlalu lama (tiada ${feature}). Gunakan ${oldest} atau yang lebih baharu.`,
    // The program's instance could not be made, or stopped in an error of
    // its own: the browser's reason.
    failed: (reason) => `Pelayar ini tidak dapat menjalankan timbang: program ini gagal (${reason}).`,
};

// At the key wait: on the line under the screen, and the field's name.
export const key_awaited = 'Tekan sebarang kekunci, atau ketik skrin, untuk meneruskan.';

// On the line under the screen when a run has ended, with its exit status,
// and how to start the next: the button has the focus.
export const run_ended = (status) =>
    `Program tamat dengan status keluar ${status}. Tekan Enter, atau ketik Timbang lagi, untuk menimbang sekali lagi.`;

// The field's name between runs, when no key reaches a program.
export const keys_unused = 'Papan kekunci: tiada program berjalan';

// What a screen reader is told of the screen (page/screen.js).
export const spoken = {
    // A line of `count` times one sign: the frames of asterisks.
    repeated: (count, sign) => `garis ${count} ${spoken.sign_names[sign] ?? sign}`,
    // The names said for signs that a line repeats; any other is said as itself.
    sign_names: { '*': 'tanda bintang' },
    // Blanks typed.
    blank: 'jarak',
    erased: (text) => `${text} dipadam`,
    // Typed text too long to be read out (a paste): its length and its start.
    typed_long: (count, start) => `${count} aksara ditaip: ${start}…`,
    cleared: 'Skrin dikosongkan.',
};
