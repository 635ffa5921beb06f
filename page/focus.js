// Focus and the pointer: where keys go, whether they reach the program, and
// what a click, a tap or a right click on the screen does.
//
// Keys reach the program while a run goes on and the page has the focus,
// wherever the focus is in the page (the keyboard takes them from the whole
// page). The frame's data-focus says whether they do ("yes" or "no"): the
// page's style lights the frame and makes the cursor blink only then.
// Between runs the keys' field is disabled and named for it, and keys reach
// nothing but the button that starts the next run.
//
// focus_entry() puts the focus where keys do something, without scrolling:
// during a run on the keys' field, between runs on that button.
//
// A click on the screen gives the keys the focus (not one that ends a
// selection, which is to be copied); a tap (a touch or a pen) is the key
// at the key wait too. A right click on the screen while a line is read
// holds the field under the pointer, so that the menu that opens is the
// field's, with Paste; once the menu has opened, wherever its event went, the
// field goes back to the cursor, and the focus stays on it.
import { keys_unused } from './texts.js';

export function handle_focus_and_pointer({ frame, screen_element, field, again, keys, follower }) {
    let running = false;
    const keys_name = field.getAttribute('aria-label');

    const show_focus = () => {
        frame.dataset.focus = running && document.hasFocus() ? 'yes' : 'no';
    };
    // The window's focus events tell when the page's focus changes.
    addEventListener('focus', show_focus);
    addEventListener('blur', show_focus);
    document.addEventListener('focusin', show_focus);
    document.addEventListener('focusout', show_focus);

    const focus_entry = () => (running ? field : again).focus({ preventScroll: true });
    const selecting = () => String(getSelection()) !== '';

    // What pointer the last press came from: only a touch or a pen is a tap.
    let pointer = 'mouse';
    screen_element.addEventListener('pointerdown', (event) => {
        pointer = event.pointerType;
    });
    screen_element.addEventListener('click', () => {
        if (selecting()) {
            return;
        }
        focus_entry();
        if (pointer === 'touch' || pointer === 'pen') {
            keys.tap();
        }
    });

    let held = false;
    screen_element.addEventListener('mousedown', (event) => {
        if (event.button !== 2 || keys.mode !== 'line' || selecting()) {
            return;
        }
        // The press would take the focus away from the field, to the screen.
        event.preventDefault();
        const box = frame.getBoundingClientRect();
        follower.hold_field(event.clientX - box.left - frame.clientLeft + frame.scrollLeft,
            event.clientY - box.top - frame.clientTop + frame.scrollTop);
        held = true;
        focus_entry();
    });
    const release = () => {
        held = false;
        follower.release_field();
        if (running) {
            focus_entry();
        }
    };
    // Taken wherever it goes: to the field under the pointer, as meant. Once
    // the menu is open, it stays the field's.
    document.addEventListener('contextmenu', () => {
        if (held) {
            setTimeout(release, 0);
        }
    }, { capture: true });
    // A press of another button where no menu came.
    document.addEventListener('pointerdown', (event) => {
        if (held && event.button !== 2) {
            release();
        }
    }, { capture: true });

    return {
        focus_entry,
        // A run begins (true), or the last has ended (false).
        set_running(on) {
            running = on;
            field.disabled = !on;
            field.setAttribute('aria-label', on ? keys_name : keys_unused);
            show_focus();
        },
    };
}
