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
// The line under the screen (#status, a live region that is always there)
// says that a key, or a tap, is awaited while the program waits for one, and
// when a run ends its exit status (with data-status); the button #again then
// starts another. What the program writes is said in #log (see
// web/screen.js). The hidden field of the keys (#keys) is labelled by the
// prompt the program wrote before it read, and at the key wait by the line
// under the screen.
//
// The frame around the screen (#frame, with data-focus) shows whether keys
// reach the program: they do wherever the focus is in the page, and the
// cursor blinks only then. Where 80 columns do not fit, the frame scrolls
// sideways and follows the cursor. In a frame of another page, the page takes
// the focus only when it is clicked or tapped; on its own, from the start.
// A tap on the screen brings a phone's keyboard up, and at the key wait is
// the key. A right click on the screen while the program reads a line opens
// the menu of the field, which offers Paste. On a touch screen an Enter
// button stands under the screen while a line is read, since some phones'
// number keyboards have no Enter.
import { text_screen } from './screen.js';
import { keyboard } from './keyboard.js';
import { make_page_console } from './page_console.js';

export function starting_attribute(search) {
    const warna = new URLSearchParams(search).get('warna');
    if (warna !== null && /^[0-9a-f]{2}$/i.test(warna) && warna[0].toLowerCase() !== warna[1].toLowerCase()) {
        return parseInt(warna, 16);
    }
    return 0x07;
}

const key_awaited = 'Tekan sebarang kekunci, atau ketik skrin, untuk meneruskan.';

export function start_page(start_program) {
    const screen_element = document.getElementById('screen');
    const frame = document.getElementById('frame');
    const field = document.getElementById('keys');
    const status = document.getElementById('status');
    const again = document.getElementById('again');
    const enter = document.getElementById('enter');

    const screen = new text_screen(screen_element, starting_attribute(location.search),
        document.getElementById('log'));
    const keys = new keyboard(field, screen);
    const framed = window.top !== window;

    const show_mode = () => {
        screen_element.dataset.mode = keys.mode;
        enter.hidden = keys.mode !== 'line';
    };
    const focus_keys = () => field.focus({ preventScroll: true });
    const say_status = (text) => {
        if (status.textContent !== text) {
            status.textContent = text;
        }
    };

    // Keys reach the program while the page has the focus, wherever it is in
    // the page; the window's focus events tell when that changes.
    const show_focus = () => {
        frame.dataset.focus = document.hasFocus() ? 'yes' : 'no';
    };
    window.addEventListener('focus', show_focus);
    window.addEventListener('blur', show_focus);
    document.addEventListener('focusin', show_focus);
    document.addEventListener('focusout', show_focus);

    // The field stands on the cursor, where an input method shows what it
    // composes and where a phone scrolls to when its keyboard comes up; the
    // frame scrolls to keep the cursor in view.
    let under_pointer = false;
    const place_field = (left, top) => {
        field.style.setProperty('--left', `${left}px`);
        field.style.setProperty('--top', `${top}px`);
    };
    let last_cursor = '';
    // Read from the layout once a frame, when the browser lays the page out
    // anyway: read at each drawing, it would lay the page out once more
    // before the prompt stands.
    let follow_pending = false;
    screen.after_draw = () => {
        if (!follow_pending) {
            follow_pending = true;
            requestAnimationFrame(follow_cursor);
        }
    };
    const follow_cursor = () => {
        follow_pending = false;
        const cursor = screen_element.querySelector('.cursor');
        if (cursor === null) {
            return;
        }
        if (!under_pointer) {
            place_field(cursor.offsetLeft, cursor.offsetTop);
        }
        const at = `${cursor.dataset.row},${cursor.dataset.col}`;
        if (at === last_cursor) {
            return;
        }
        last_cursor = at;
        const seen = frame.getBoundingClientRect();
        const cell = cursor.getBoundingClientRect();
        const margin = cell.width * 4;
        if (cell.right + margin > seen.right) {
            frame.scrollLeft += cell.right + margin - seen.right;
        } else if (cell.left - margin < seen.left) {
            frame.scrollLeft -= seen.left - (cell.left - margin);
        }
    };

    // What pointer the last press came from: only a touch or a pen is a tap.
    let pointer = 'mouse';
    screen_element.addEventListener('pointerdown', (event) => {
        pointer = event.pointerType;
    });
    screen_element.addEventListener('click', () => {
        if (String(getSelection()) !== '') {
            return;  // a selection, to be copied
        }
        focus_keys();
        if (pointer === 'touch' || pointer === 'pen') {
            keys.tap();
        }
    });
    screen_element.addEventListener('mousedown', (event) => {
        if (event.button !== 2 || keys.mode !== 'line' || String(getSelection()) !== '') {
            return;
        }
        const box = frame.getBoundingClientRect();
        under_pointer = true;
        field.classList.add('under-pointer');
        place_field(event.clientX - box.left - frame.clientLeft + frame.scrollLeft,
            event.clientY - box.top - frame.clientTop + frame.scrollTop);
        focus_keys();
    });
    screen_element.addEventListener('contextmenu', () => {
        // The menu is the field's once it opens; the field goes back to the cursor.
        setTimeout(() => {
            under_pointer = false;
            field.classList.remove('under-pointer');
            screen.after_draw();
        }, 0);
    });

    // The Enter button keeps the focus, and the phone its keyboard, in the field.
    enter.addEventListener('pointerdown', (event) => event.preventDefault());
    enter.addEventListener('click', () => {
        keys.enter();
        focus_keys();
    });

    const page_console = make_page_console({ screen, keys, field, say_status, show_mode, key_awaited });

    const run = () => {
        keys.reset();
        delete status.dataset.status;
        say_status('');
        again.hidden = true;
        start_program({
            page_console,
            stdout: (byte) => screen.write_byte(byte),
            stderr: (byte) => screen.write_byte(byte),
            onExit: (code) => {
                screen.flush();
                show_mode();
                status.dataset.status = String(code);
                say_status(`Program tamat dengan status keluar ${code}.`);
                again.hidden = false;
            },
        });
        // The focus once the screen is drawn: focusing lays the page out, and
        // the first screen is laid out once only.
        screen.draw_now();
        // In another page's frame the focus stays where that page has it,
        // until the user comes to this one.
        if (!framed || document.hasFocus()) {
            focus_keys();
        }
        show_focus();
    };
    again.addEventListener('click', run);
    run();
}
