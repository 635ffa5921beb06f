// The page around the program: one run after another on the one screen.
//
// The screen starts in the colours of `?warna=XX` (two hex digits, background
// then foreground, as `color XX` takes them at a PC prompt; the default, and
// for anything else, is 07, light grey on black; like `color`, two equal
// digits are refused). Each run is a new instance of the program, as a
// process is: it starts wherever the screen left off. When a run ends, the
// line under the screen (#status, with data-status) gives its exit status and
// the button #again starts another. The screen element's data-mode tells
// whether the program is reading a line ("line"), waiting for a key ("key"),
// or neither ("idle").
import { text_screen } from './screen.js';
import { keyboard } from './keyboard.js';

export function starting_attribute(search) {
    const warna = new URLSearchParams(search).get('warna');
    if (warna !== null && /^[0-9a-f]{2}$/i.test(warna) && warna[0].toLowerCase() !== warna[1].toLowerCase()) {
        return parseInt(warna, 16);
    }
    return 0x07;
}

export function start_page(start_program) {
    const screen_element = document.getElementById('screen');
    const field = document.getElementById('keys');
    const status = document.getElementById('status');
    const again = document.getElementById('again');

    const screen = new text_screen(screen_element, starting_attribute(location.search));
    const keys = new keyboard(field, screen);
    const show_mode = () => {
        screen_element.dataset.mode = keys.mode;
    };
    const focus_keys = () => field.focus({ preventScroll: true });

    // A tap or click on the screen gives it the keys, unless it selected text.
    screen_element.addEventListener('click', () => {
        if (String(getSelection()) === '') {
            focus_keys();
        }
    });

    const page_console = {
        read_line: (size) => {
            const line = keys.read_line(size);
            show_mode();
            return line.finally(show_mode);
        },
        wait_for_key: () => {
            const key = keys.wait_for_key();
            show_mode();
            return key.finally(show_mode);
        },
        cursor_attribute: () => screen.cursor_attribute(),
        clear: (attribute) => screen.clear(attribute),
    };

    const run = () => {
        status.hidden = true;
        again.hidden = true;
        focus_keys();
        start_program({
            page_console,
            stdout: (byte) => screen.write_byte(byte),
            stderr: (byte) => screen.write_byte(byte),
            onExit: (code) => {
                show_mode();
                status.dataset.status = String(code);
                status.textContent = `Program tamat dengan status keluar ${code}.`;
                status.hidden = false;
                again.hidden = false;
            },
        });
    };
    again.addEventListener('click', run);
    run();
}
