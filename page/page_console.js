// The page's console: what the program asks of the page, declared here once.
// The program reaches it through its imports (page/program_imports.js); the
// page hands it to each run with the end (run_options).
//
// Two of its methods pause the run until their promise settles: read_line,
// for the entry, and wait_for_key. Their imports are marked as the ones that
// pause, and Asyncify follows them through the program.

/**
 * @typedef {object} page_console
 * @property {(bytes: Uint8Array) => void} write
 *     What the program writes to its standard output or error, in the order
 *     written: both are the screen. The bytes are a view of the program's
 *     memory, taken before the call returns.
 * @property {(size: number) => Promise<ArrayLike<number>>} read_line
 *     The next part of the typed line, 1 to `size` bytes, once Enter has
 *     ended it: the prompt written so far stands first, and names the field.
 * @property {() => Promise<void>} wait_for_key
 *     Settles at the next key pressed, or tap, after the wait began.
 * @property {() => number} cursor_attribute
 *     The colours (background, foreground) of the cell under the cursor.
 * @property {(attribute: number) => void} clear
 *     Blanks the screen in those colours, the cursor at the top left.
 */

/**
 * What the page hands start_program (page/program.js) for one run.
 * @typedef {object} run_options
 * @property {page_console} page_console
 * @property {(status: number) => void} onExit  the run's exit status, at its end
 * @property {(error: unknown, ran: boolean) => void} onFail  in onExit's
 *     place: the instance could not be made (ran false), or the run stopped
 *     in an error (ran true)
 */

/**
 * The console over the page's screen and keyboard.
 * @param {object} page
 * @param {import('./screen.js').text_screen} page.screen
 * @param {import('./keyboard.js').keyboard} page.keys
 * @param {HTMLElement} page.field  the hidden field the keys are typed into
 * @param {(text: string) => void} page.say_status  the line under the screen
 * @param {() => void} page.show_mode  shows what the keyboard is doing
 * @param {string} page.key_awaited  what the field and the status say at the key wait
 * @returns {page_console}
 */
export function make_page_console({ screen, keys, field, say_status, show_mode, key_awaited }) {
    return {
        write: (bytes) => screen.write(bytes),
        read_line: (size) => {
            const prompt = screen.flush();
            if (prompt !== '') {
                field.setAttribute('aria-label', prompt);
            }
            say_status('');
            const line = keys.read_line(size);
            show_mode();
            return line.finally(show_mode);
        },
        wait_for_key: () => {
            screen.flush();
            field.setAttribute('aria-label', key_awaited);
            say_status(key_awaited);
            const key = keys.wait_for_key();
            show_mode();
            return key.finally(() => {
                say_status('');
                show_mode();
            });
        },
        cursor_attribute: () => screen.cursor_attribute(),
        clear: (attribute) => screen.clear(attribute),
    };
}
