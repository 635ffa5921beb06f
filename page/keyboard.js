// The keyboard of the PC console: what the program reads from the page.
//
// key_modes holds the keyboard's state and knows nothing of the DOM; it is
// told of keys, of text and of taps, and echoes to a screen (echo,
// echo_line_end, erase_back of page/screen.js). It is in one of three modes:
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
//   text (an on-screen keyboard's,    typed as its characters are: a line end
//   a paste, a drop)                  in it is Enter, and what follows that
//                                     line end is dropped, as keys typed while
//                                     the program does not read are
//   a deletion (an on-screen          Backspace
//   keyboard's)
//   anything else                     nothing
// A line longer than the program asks for is handed over in parts, one per
// read, as a console hands over the rest of a line. A new run (reset) begins
// with nothing handed over: the rest of a line never reaches the next run.
//
// Key mode, while the program waits for a key (wait_for_key): the first key
// pressed after the wait began ends it, without echo. Every key counts,
// Ctrl-C included, and so does an on-screen keyboard's text or deletion and a
// tap on the screen; a modifier or lock key alone (Shift, Ctrl, Alt, AltGr,
// Meta, Caps Lock, Num Lock, Scroll Lock) does not, and neither does the
// auto-repeat of a key held down since before the wait.
//
// Idle, at every other time: keys do nothing. Keys typed before a wait began
// never end it.
//
// keyboard binds key_modes to the page. Keys are taken wherever the focus is
// in the page, so that a click beside the screen loses no key. A hidden text
// field takes what a phone's on-screen keyboard types. Such keyboards send
// keys without names (Unidentified, key code 229) and compose text before
// they commit it, so in line mode the field holds the line as echoed: what
// the keyboard commits, or deletes, is the difference between the field and
// the line, taken when no composition is under way (in Chromium the input
// event that commits still says isComposing; compositionend follows it).
// Text pasted or dropped anywhere on the page is typed.

const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock', 'ScrollLock']);

const ctrl_z = 26;
const line_feed = 10;

// The line as the screen shows it.
function shown(line) {
    return line.map((byte) => (byte === ctrl_z ? '^Z' : String.fromCharCode(byte))).join('');
}

// What each mode does with each thing the page tells the keyboard: a row of
// handlers per mode, each given the key_modes and what it is told.
const mode_handlers = {
    idle: {
        key: () => false,
        text: () => {},
        erase: () => {},
        enter: () => {},
        tap: () => {},
        edited: () => {},
    },

    line: {
        key(modes, { key, ctrl = false, alt = false, meta = false }) {
            if (key === 'Enter') {
                modes.enter();
            } else if (key === 'Backspace') {
                modes.erase();
            } else if (ctrl && !alt && (key === 'z' || key === 'Z')) {
                modes.add_text('\x1a');
            } else if (key.length === 1 && !ctrl && !alt && !meta) {
                modes.add_text(key);
            } else {
                // Ctrl-C among them, which copies a selection as a browser's does.
                return false;
            }
            return true;
        },
        text(modes, text) {
            const end = /\r\n|\r|\n/.exec(text);
            modes.add_text(end ? text.slice(0, end.index) : text);
            if (end) {
                modes.enter();
            }
        },
        erase(modes) {
            const byte = modes.line.pop();
            if (byte !== undefined) {
                modes.screen.erase_back(byte === ctrl_z ? 2 : 1);  // ^Z's echo takes two cells
            }
        },
        enter(modes) {
            modes.screen.echo_line_end();
            modes.handed = [...modes.line, line_feed];
            modes.finish();
        },
        tap: () => {},
        // What differs from the line is erased, then typed. A ^Z cut in two
        // by the edit is erased whole, and its half is not typed again.
        edited(modes, value) {
            const old = modes.shown();
            let same = 0;
            while (same < old.length && same < value.length && old[same] === value[same]) {
                ++same;
            }
            while (modes.shown().length > same) {
                modes.erase();
            }
            modes.text(value.slice(same));
        },
    },

    // Whatever comes first ends the wait, but a modifier alone, a repeat, or
    // no text.
    key: {
        key(modes, { key, repeat = false }) {
            if (modifiers.has(key) || repeat) {
                return false;
            }
            modes.finish();
            return true;
        },
        text(modes, text) {
            if (text !== '') {
                modes.finish();
            }
        },
        erase: (modes) => modes.finish(),
        enter: (modes) => modes.finish(),
        tap: (modes) => modes.finish(),
        edited(modes, value) {
            if (value !== '') {
                modes.finish();
            }
        },
    },
};

export class key_modes {
    constructor(screen) {
        this.screen = screen;
        this.mode = 'idle';
        this.line = [];        // the line being edited, as bytes
        this.handed = [];      // the rest of an ended line not yet read
        this.resolve = null;
    }

    // A new run's standard input: nothing typed, nothing handed over.
    reset() {
        this.mode = 'idle';
        this.line = [];
        this.handed = [];
        this.resolve = null;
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

    // The line as echoed: what an on-screen keyboard edits.
    shown() {
        return shown(this.line);
    }

    // A key with a name, as a keydown gives it: { key, ctrl, alt, meta,
    // repeat }. Returns whether it was taken, so that the browser does
    // nothing more with it.
    key(key) {
        return mode_handlers[this.mode].key(this, key);
    }

    // Text typed as a whole: an on-screen keyboard's, a paste, a drop.
    text(text) {
        mode_handlers[this.mode].text(this, text);
    }

    // Backspace, or an on-screen keyboard's deletion.
    erase() {
        mode_handlers[this.mode].erase(this);
    }

    enter() {
        mode_handlers[this.mode].enter(this);
    }

    // A tap on the screen.
    tap() {
        mode_handlers[this.mode].tap(this);
    }

    // The field of an on-screen keyboard now reads `value` where it read the
    // line.
    edited(value) {
        mode_handlers[this.mode].edited(this, value);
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

    // Printable characters and Ctrl-Z added to the line, echoed at once;
    // anything else dropped.
    add_text(text) {
        let echo = '';
        for (const c of text) {
            const byte = c.charCodeAt(0);
            if (byte === ctrl_z) {
                echo += '^Z';
            } else if (byte >= 0x20 && byte <= 0x7e && c.length === 1) {
                echo += c;
            } else {
                continue;
            }
            this.line.push(byte);
        }
        if (echo !== '') {
            this.screen.echo(echo, echo === '^Z' ? 'Ctrl-Z' : echo);
        }
    }
}

export class keyboard {
    constructor(field, screen) {
        this.field = field;
        this.modes = new key_modes(screen);
        this.composing = false;
        const page = field.ownerDocument;
        page.addEventListener('keydown', (event) => this.on_keydown(event));
        field.addEventListener('compositionstart', () => {
            this.composing = true;
        });
        field.addEventListener('compositionend', () => {
            this.composing = false;
            this.take_field();
        });
        field.addEventListener('input', (event) => {
            if (!event.isComposing && !this.composing) {
                this.take_field();
            }
        });
        page.addEventListener('paste', (event) => {
            if (this.mode === 'line') {
                event.preventDefault();
                this.after(() => this.modes.text(event.clipboardData?.getData('text/plain') ?? ''));
            }
        });
        page.addEventListener('dragover', (event) => {
            if (this.mode === 'line' && event.dataTransfer?.types.includes('text/plain')) {
                event.preventDefault();
                event.dataTransfer.dropEffect = 'copy';
            }
        });
        page.addEventListener('drop', (event) => {
            if (this.mode === 'line') {
                event.preventDefault();
                this.after(() => this.modes.text(event.dataTransfer?.getData('text/plain') ?? ''));
            }
        });
    }

    get mode() {
        return this.modes.mode;
    }

    reset() {
        this.modes.reset();
        this.mirror();
    }

    read_line(size) {
        const line = this.modes.read_line(size);
        this.mirror();
        return line;
    }

    wait_for_key() {
        const key = this.modes.wait_for_key();
        this.mirror();
        return key;
    }

    tap() {
        this.after(() => this.modes.tap());
    }

    enter() {
        this.after(() => this.modes.enter());
    }

    // Runs a change of the modes, then puts the line into the field.
    after(change) {
        change();
        this.mirror();
    }

    on_keydown(event) {
        // A key without a name belongs to an input method, which sends its
        // text afterwards; in key mode it is a key like any other.
        const unnamed = event.isComposing || event.key === 'Unidentified' || event.keyCode === 229;
        if (unnamed && this.mode !== 'key') {
            return;
        }
        if (this.mode === 'line' && (event.ctrlKey || event.metaKey) && (event.key === 'v' || event.key === 'V')
            && this.field.ownerDocument.activeElement !== this.field) {
            // The paste comes to the field, where the browser offers it.
            this.field.focus({ preventScroll: true });
            return;
        }
        const taken = this.modes.key({
            key: event.key, ctrl: event.ctrlKey, alt: event.altKey, meta: event.metaKey, repeat: event.repeat,
        });
        if (taken) {
            // In key mode: no copying on Ctrl-C, no scrolling on an arrow.
            event.preventDefault();
            this.mirror();
        }
    }

    take_field() {
        this.after(() => this.modes.edited(this.field.value));
    }

    // The field reads as the line (empty but in line mode), its caret at the
    // end; left alone while a composition is under way.
    mirror() {
        if (this.composing) {
            return;
        }
        const value = this.mode === 'line' ? this.modes.shown() : '';
        if (this.field.value !== value) {
            this.field.value = value;
        }
        // Only where it has the focus: WebKit may move the focus to a field
        // whose selection is set.
        if (this.field.ownerDocument.activeElement === this.field) {
            this.field.setSelectionRange(value.length, value.length);
        }
    }
}
