// The page around the program: one run after another on the one screen.
//
// The screen starts in the colours of `?warna=XX` (two hex digits, background
// then foreground, as `color XX` takes them at a PC prompt; the default, and
// for anything else, is 07, light grey on black; like `color`, two equal
// digits are refused). Each run is a new instance of the program, as a
// process is: it starts wherever the screen left off, with an empty input.
// The screen element's data-mode tells whether the program is reading a line
// ("line"), waiting for a key ("key"), or neither ("idle").
//
// The frame around the screen is hidden until the page's script shows it,
// so that no empty box stands while the page loads, or above the reason why
// it cannot run. The line under the screen (#status, a live region that is
// always there) says that a key, or a tap, is awaited while the program waits
// for one, and when a run ends its exit status (with data-status) and how to
// start the next: the button #again, which then has the focus, both brought
// into view. Where the program's instance cannot be made, or the run stops in
// an error, the line says so with the browser's reason, and no run follows:
// the frame stays grey around what the run wrote, or goes, where no run
// began. What the
// program writes is said in #log (page/screen.js). The hidden field of the
// keys (#keys) is named by the prompt the program wrote before it read, and
// at the key wait by the line under the screen. On a touch screen an Enter
// button stands next to the entry while a line is read, since some phones'
// number keyboards have no Enter.
//
// The parts: page/screen.js draws, page/keyboard.js reads the keys,
// page/follow.js keeps the field, the view and the Enter button with the
// cursor, page/focus.js the focus and the pointer, page/page_console.js the
// program's console over the screen and the keys.
import { text_screen } from './screen.js';
import { keyboard } from './keyboard.js';
import { follow_cursor } from './follow.js';
import { handle_focus_and_pointer } from './focus.js';
import { make_page_console } from './page_console.js';
import { reason_of } from './program.js';
import { cannot_run, key_awaited, run_ended } from './texts.js';

export function starting_attribute(search) {
    // No query, no colours asked for: no URLSearchParams, whose interface
    // Chromium would make before the prompt.
    const warna = search === '' ? null : new URLSearchParams(search).get('warna');
    if (warna !== null && /^[0-9a-f]{2}$/i.test(warna) && warna[0].toLowerCase() !== warna[1].toLowerCase()) {
        return parseInt(warna, 16);
    }
    return 0x07;
}

export function start_page(start_program) {
    const screen_element = document.getElementById('screen');
    const frame = document.getElementById('frame');
    const field = document.getElementById('keys');
    const status = document.getElementById('status');
    const again = document.getElementById('again');
    const enter = document.getElementById('enter');

    frame.hidden = false;
    const screen = new text_screen(screen_element, starting_attribute(location.search),
        document.getElementById('log'));
    const keys = new keyboard(field, screen);
    const follower = follow_cursor({ frame, screen_element, field, enter });
    screen.after_draw = follower.schedule;
    const focus = handle_focus_and_pointer({ frame, screen_element, field, again, keys, follower });
    // In another page's frame the focus stays where that page has it, until
    // the user comes to this one.
    const framed = window.top !== window;
    const may_focus = () => !framed || document.hasFocus();

    const show_mode = () => {
        screen_element.dataset.mode = keys.mode;
        const line = keys.mode === 'line';
        if (enter.hidden === line) {
            enter.hidden = !line;
            follower.schedule();
        }
    };
    const say_status = (text) => {
        if (status.textContent !== text) {
            status.textContent = text;
        }
    };

    // The Enter button keeps the focus, and the phone its keyboard, in the field.
    enter.addEventListener('pointerdown', (event) => event.preventDefault());
    enter.addEventListener('click', () => {
        keys.enter();
        focus.focus_entry();
    });

    const page_console = make_page_console({ screen, keys, field, say_status, show_mode, key_awaited });
    const run = () => {
        keys.reset();
        delete status.dataset.status;
        say_status('');
        again.hidden = true;
        focus.set_running(true);
        start_program({
            page_console,
            onExit: (code) => {
                keys.end_run();
                screen.flush();
                show_mode();
                status.dataset.status = String(code);
                again.hidden = false;
                focus.set_running(false);
                say_status(run_ended(code));
                if (may_focus()) {
                    focus.focus_entry();
                }
                // What to read and the button to press, rather than the
                // cleared screen's cursor.
                follower.reveal(status.parentElement, again);
            },
            onFail: (error, ran) => {
                screen.flush();
                // Whatever the keyboard awaited for the run is not for a later
                // one, and no key reaches a program now.
                keys.fail();
                show_mode();
                frame.hidden = !ran;
                focus.set_running(false);
                say_status(cannot_run.failed(reason_of(error)));
                follower.reveal(status.parentElement);
            },
        });
        // The focus once the screen is drawn: focusing lays the page out, and
        // the first screen is laid out once only.
        screen.draw_now();
        if (may_focus()) {
            focus.focus_entry();
        }
    };
    again.addEventListener('click', run);
    run();
}
