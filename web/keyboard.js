// The keyboard of the PC console: what the program reads from the page.
//
// Keys are taken wherever the focus is in the page, so that a click that
// selected text on the screen loses no key. Text also arrives at a hidden
// text field, which holds the focus: on a phone, a tap on the screen focuses
// it and brings up the on-screen keyboard, which types into it. The keyboard
// is in one of three modes:
//
// Line mode, while the program reads its standard input (read_line): the line
// is typed into the screen at the cursor, echoed, and handed over when Enter
// is pressed, as a PC console's line input does.
//   printable character (space to ~)  added to the line and echoed
//   Backspace                         the last character taken back and erased
//   Ctrl-Z                            byte 26 added, echoed as ^Z: followed by
//                                     Enter it ends the input
//   Enter                             the line ends: echoed as a line end, and
//                                     handed over with a line feed (10) at its end
//   anything else                     nothing
// A line longer than the program asks for is handed over in parts, one per
// read, as a console hands over the rest of a line.
//
// Key mode, while the program waits for a key (wait_for_key): the first key
// pressed after the wait began ends it, without echo. Every key counts,
// Ctrl-C included; a modifier or lock key alone (Shift, Ctrl, Alt, AltGr,
// Meta, Caps Lock, Num Lock, Scroll Lock) does not, and neither does the
// auto-repeat of a key held down since before the wait.
//
// Idle, at every other time: keys do nothing. Keys typed before a wait began
// never end it.

const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock', 'ScrollLock']);

const ctrl_z = 26;
const line_feed = 10;

export class keyboard {
    constructor(field, screen) {
        this.field = field;
        this.screen = screen;
        this.mode = 'idle';
        this.line = [];        // the line being edited, as bytes
        this.handed = [];      // the rest of an ended line not yet read
        this.resolve = null;
        field.ownerDocument.addEventListener('keydown', (event) => this.on_keydown(event));
        field.addEventListener('input', () => this.on_input());
    }

    // Resolves with the next bytes of the standard input, at most `size`.
    read_line(size) {
        if (this.handed.length > 0) {
            return Promise.resolve(this.take(size));
        }
        this.mode = 'line';
        this.line = [];
        return new Promise((resolve) => {
            this.resolve = () => resolve(this.take(size));
        });
    }

    // Resolves at the next key pressed.
    wait_for_key() {
        this.mode = 'key';
        return new Promise((resolve) => {
            this.resolve = resolve;
        });
    }

    // Ends the current mode and wakes the program.
    finish() {
        const resolve = this.resolve;
        this.mode = 'idle';
        this.resolve = null;
        resolve();
    }

    take(size) {
        return Uint8Array.from(this.handed.splice(0, size));
    }

    on_keydown(event) {
        if (this.mode === 'key') {
            if (modifiers.has(event.key) || event.repeat) {
                return;
            }
            // The key is the program's: no copying on Ctrl-C, no scrolling on an arrow.
            event.preventDefault();
            this.finish();
            return;
        }
        if (this.mode !== 'line') {
            return;
        }
        if (event.key === 'Enter') {
            event.preventDefault();
            this.screen.write_text('\r\n');
            this.handed = [...this.line, line_feed];
            this.finish();
        } else if (event.key === 'Backspace') {
            event.preventDefault();
            this.erase_last();
        } else if (event.ctrlKey && !event.altKey && (event.key === 'z' || event.key === 'Z')) {
            event.preventDefault();
            this.add(ctrl_z);
        } else if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
            event.preventDefault();
            this.add(event.key.charCodeAt(0));
        }
        // Other keys, Ctrl-C among them, keep what the browser does with
        // them: copying a selection, for one.
    }

    // What an on-screen keyboard types, which comes as text in the field
    // rather than as keys with names.
    on_input() {
        const typed = this.field.value;
        this.field.value = '';
        if (this.mode === 'key' && typed.length > 0) {
            this.finish();
            return;
        }
        if (this.mode === 'line') {
            for (const c of typed) {
                this.add(c.charCodeAt(0));
            }
        }
    }

    add(byte) {
        if (byte === ctrl_z) {
            this.line.push(byte);
            this.screen.write_text('^Z');
        } else if (byte >= 0x20 && byte <= 0x7e) {
            this.line.push(byte);
            this.screen.write_byte(byte);
        }
    }

    erase_last() {
        const byte = this.line.pop();
        if (byte === undefined) {
            return;
        }
        this.screen.erase_back();
        if (byte === ctrl_z) {
            this.screen.erase_back();  // its echo takes two cells
        }
    }
}
