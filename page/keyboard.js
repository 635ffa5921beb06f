// The keyboard of the PC console: what the program reads from the page.
//
// What each input does in each state of the page is page/page_input.js's
// table; this file carries it out. key_modes holds the keyboard's state and
// knows nothing of the DOM; it is told of keys, of text and of taps, and
// echoes to a screen (echo, echo_line_end, erase_back of page/screen.js). Its
// mode is one of three:
//
// Line mode, while the program reads its standard input (read_line): the line
// editor. The line is typed into the screen at the cursor, echoed, and handed
// over when Enter is pressed, as a PC console's line input does. It is
// edited at its end only, where the drawn cursor stands: what the screen
// shows is the line.
//   printable character (space to ~)  added to the line and echoed
//   Backspace                         the last character taken back and erased
//   Ctrl-Z                            byte 26 added, echoed as ^Z: followed by
//                                     Enter it ends the input
//   Enter                             the line ends: echoed as a line end, and
//                                     handed over with a line feed (10) at its end
//   the caret's keys (arrows, Home,   nothing, and the browser does nothing
//   End, Delete, with Shift or Ctrl)  with them either: the hidden field's
//   and Ctrl-A                        caret stays on the drawn cursor, with
//                                     nothing selected
//   Ctrl-C, Ctrl-V, Tab, and other    the browser's: copy, paste, the focus
//   keys with Ctrl, Alt or Meta       to the next control, zoom and the rest
//   text as a whole (an on-screen     each character typed as its byte: a
//   keyboard's, a paste, a drop)      line end (CR LF, CR or LF) is Enter and
//                                     what follows it is dropped, as keys
//                                     typed while the program does not read
//                                     are; a backspace (8) is Backspace; any
//                                     other control character (0 to 31, 127)
//                                     goes into the line as its byte, drawn as
//                                     the screen draws a byte it does not act
//                                     on (a tab as the code page's circle); characters
//                                     outside ASCII are dropped
//   a deletion (an on-screen          Backspace
//   keyboard's, Ctrl-Backspace)
//   the repeat of a key               the key again, if it was pressed in
//                                     this entry; else nothing
// A line longer than the program asks for is handed over in parts, one per
// read, as a console hands over the rest of a line. A new run (reset) begins
// with nothing handed over: the rest of a line never reaches the next run.
//
// Key mode, while the program waits for a key (wait_for_key): the first key
// pressed afresh after the wait began ends it, without echo: Ctrl-C
// included, and an on-screen keyboard's text or deletion, a paste, and a tap
// on the screen. A modifier or lock key alone does not, nor a key with Ctrl,
// Alt or Meta (the browser's: zoom, reload), nor a browser's own key, nor the
// auto-repeat of a key held down since before the wait.
//
// Idle, at every other time: keys do nothing. Keys typed before a wait began
// never end it. Once a run has ended (end_run), the repeats of a key held
// since before are taken from the browser, so that they press nothing: the
// button that then has the focus takes an Enter's repeat as a press, and a
// Space's release after repeats.
//
// keyboard binds key_modes to the page. Keys are taken wherever the focus is
// in the page, so that a click beside the screen loses no key. A hidden text
// field takes what a phone's on-screen keyboard types. Such keyboards send
// keys without names (Unidentified, key code 229) and compose text before
// they commit it, so in line mode the field holds the line as echoed: what
// the keyboard commits, or deletes, is the difference between the field and
// the line, taken when no composition is under way (in Chromium the input
// event that commits still says isComposing; compositionend follows it). The
// Enter button, and a paste, end a composition first: the field's text is
// taken as the person sees it, and the field loses the focus and gets it
// back, which makes the input method stop; what it commits then is taken
// already. Text pasted or dropped anywhere on the page is typed.
import { action_of, input_of_key } from './page_input.js';

const ctrl_z = 26;
const backspace = 8;
const line_feed = 10;

// The line as the screen shows it: ^Z for Ctrl-Z, every other byte its
// glyph (the screen's, for the control bytes).
function shown(line) {
    return line.map((byte) => (byte === ctrl_z ? '^Z' : String.fromCharCode(byte))).join('');
}

// The keys that move the hidden field's caret or select in it, which the
// line editor takes and does nothing with.
const caret_keys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Delete']);

// The line editor: a key in line mode. Returns whether it was taken.
function edit_line(modes, { key, ctrl = false, alt = false, meta = false, altgraph = false }) {
    if (key === 'Enter') {
        modes.enter();
    } else if (key === 'Backspace' && !ctrl && !alt && !meta) {
        modes.erase();
    } else if (ctrl && !alt && (key === 'z' || key === 'Z')) {
        modes.add_text('\x1a');
    } else if (key.length === 1 && ((!ctrl && !alt && !meta) || altgraph)) {
        modes.add_text(key);
    } else if ((caret_keys.has(key) && !alt) || ((ctrl || meta) && !alt && (key === 'a' || key === 'A'))) {
        // Taken, so that the field's caret stays with the drawn cursor.
    } else {
        // Ctrl-C among them, which copies a selection as a browser's does.
        return false;
    }
    return true;
}

// What each mode does with the text, the erases, Enter and the field's edits
// that the page tells the keyboard.
const mode_handlers = {
    idle: {
        text: () => {},
        erase: () => {},
        enter: () => {},
        edited: () => {},
    },

    line: {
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

    // Whatever comes first ends the wait, but no text.
    key: {
        text(modes, text) {
            if (text !== '') {
                modes.finish();
            }
        },
        erase: (modes) => modes.finish(),
        enter: (modes) => modes.finish(),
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
        this.stage = 'loading';  // then 'run', 'ended' or 'failed'
        this.mode = 'idle';
        this.composing = false;  // an input method composes in the field
        this.line = [];          // the line being edited, as bytes
        this.handed = [];        // the rest of an ended line not yet read
        this.pressed = new Set();  // the keys pressed afresh in this mode
        this.resolve = null;
    }

    // The state of the page's input table (page/page_input.js).
    get state() {
        if (this.stage !== 'run') {
            return this.stage;
        }
        if (this.mode === 'line') {
            return this.composing ? 'composing' : 'line';
        }
        return this.mode === 'key' ? 'key' : 'running';
    }

    // A new run's standard input: nothing typed, nothing handed over.
    reset() {
        this.stage = 'run';
        this.enter_mode('idle');
        this.line = [];
        this.handed = [];
        this.resolve = null;
    }

    // The run has ended, or cannot run at all.
    end_run() {
        this.reset();
        this.stage = 'ended';
    }

    fail() {
        this.reset();
        this.stage = 'failed';
    }

    // Resolves with the next bytes of the standard input, at most `size`.
    read_line(size) {
        if (this.handed.length > 0) {
            return Promise.resolve(this.take(size));
        }
        this.enter_mode('line');
        this.line = [];
        return new Promise((resolve) => {
            this.resolve = () => resolve(this.take(size));
        });
    }

    // Resolves at the next key pressed.
    wait_for_key() {
        this.enter_mode('key');
        return new Promise((resolve) => {
            this.resolve = resolve;
        });
    }

    // The line as echoed: what an on-screen keyboard edits.
    shown() {
        return shown(this.line);
    }

    // A key with a name, as a keydown gives it: { key, code, ctrl, alt, meta,
    // shift, altgraph, repeat, unnamed }. Returns whether it was taken, so
    // that the browser does nothing more with it.
    key(key) {
        const id = key.code || key.key;
        switch (action_of(this.state, input_of_key(key))) {
            case 'edit':
                this.pressed.add(id);
                return edit_line(this, key);
            case 'edit_if_own':
                return this.pressed.has(id) ? edit_line(this, key) : true;
            case 'end_wait':
                this.finish();
                return true;
            case 'nothing':
                return true;
            default:
                // The browser's, or its input method's.
                return false;
        }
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

    // A tap on the screen: the key at the wait (its focus is page/focus.js's).
    tap() {
        if (action_of(this.state, 'tap') === 'end_wait') {
            this.finish();
        }
    }

    // The field of an on-screen keyboard now reads `value` where it read the
    // line.
    edited(value) {
        mode_handlers[this.mode].edited(this, value);
    }

    // Ends the current mode and wakes the program.
    finish() {
        const resolve = this.resolve;
        this.enter_mode('idle');
        this.resolve = null;
        resolve();
    }

    // A key pressed in one mode is held since before the next.
    enter_mode(mode) {
        this.mode = mode;
        this.pressed.clear();
    }

    take(size) {
        return Uint8Array.from(this.handed.splice(0, size));
    }

    // Text added to the line, each character its byte, echoed at once: a
    // backspace erases, characters outside ASCII are dropped.
    add_text(text) {
        let echo = '';
        const flush = () => {
            if (echo !== '') {
                this.screen.echo(echo, echo === '^Z' ? 'Ctrl-Z' : undefined);
                echo = '';
            }
        };
        for (const c of text) {
            const byte = c.charCodeAt(0);
            if (c.length !== 1 || byte > 0x7f) {
                continue;
            }
            if (byte === backspace) {
                flush();
                this.erase();
                continue;
            }
            echo += byte === ctrl_z ? '^Z' : c;
            this.line.push(byte);
        }
        flush();
    }
}

export class keyboard {
    constructor(field, screen) {
        this.field = field;
        this.modes = new key_modes(screen);
        // A composition ended by the page, whose end the input method has
        // yet to send.
        this.composition_taken = false;
        const page = field.ownerDocument;
        page.addEventListener('keydown', (event) => this.on_keydown(event));
        field.addEventListener('compositionstart', () => {
            this.modes.composing = true;
            this.composition_taken = false;
        });
        field.addEventListener('compositionend', () => {
            this.modes.composing = false;
            if (this.composition_taken) {
                // Firefox's input that follows, with the commit, is taken already too.
                setTimeout(() => {
                    this.composition_taken = false;
                }, 0);
                this.mirror();
            } else {
                this.take_field();
            }
        });
        field.addEventListener('input', (event) => {
            if (this.composition_taken) {
                this.mirror();
            } else if (!event.isComposing && !this.modes.composing) {
                this.take_field();
            }
        });
        // A selection in the field (its menu's Select All) would be edited
        // where the screen shows none.
        field.addEventListener('select', () => this.mirror());
        page.addEventListener('paste', (event) => this.on_text(event, event.clipboardData));
        page.addEventListener('dragover', (event) => {
            if (this.takes_text() && event.dataTransfer?.types.includes('text/plain')) {
                event.preventDefault();
                event.dataTransfer.dropEffect = 'copy';
            }
        });
        page.addEventListener('drop', (event) => this.on_text(event, event.dataTransfer));
    }

    get mode() {
        return this.modes.mode;
    }

    get state() {
        return this.modes.state;
    }

    reset() {
        this.modes.reset();
        this.mirror();
    }

    end_run() {
        this.modes.end_run();
        this.mirror();
    }

    fail() {
        this.modes.fail();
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

    // The Enter button.
    enter() {
        const action = action_of(this.state, 'enter_button');
        if (action === 'commit_then_enter') {
            this.end_composition();
        }
        if (action === 'enter' || action === 'commit_then_enter') {
            this.after(() => this.modes.enter());
        }
    }

    // Runs a change of the modes, then puts the line into the field.
    after(change) {
        change();
        this.mirror();
    }

    on_keydown(event) {
        // A key without a name belongs to an input method, which sends its
        // text afterwards.
        const unnamed = event.isComposing || event.key === 'Unidentified' || event.keyCode === 229;
        if (this.state === 'line' && (event.ctrlKey || event.metaKey) && (event.key === 'v' || event.key === 'V')
            && this.field.ownerDocument.activeElement !== this.field) {
            // The paste comes to the field, where the browser offers it.
            this.field.focus({ preventScroll: true });
            return;
        }
        const taken = this.modes.key({
            key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey, meta: event.metaKey,
            shift: event.shiftKey, altgraph: event.getModifierState?.('AltGraph') ?? false, repeat: event.repeat, unnamed,
        });
        if (taken) {
            // No copying on Ctrl-C at the key wait, no scrolling on an arrow,
            // no button pressed by a repeat.
            event.preventDefault();
            this.mirror();
        }
    }

    // Whether a paste or a drop is the program's now.
    takes_text() {
        return !['browser', 'nothing'].includes(action_of(this.state, 'paste'));
    }

    on_text(event, data) {
        const action = action_of(this.state, 'paste');
        if (action === 'browser') {
            return;
        }
        event.preventDefault();
        if (action === 'nothing') {
            return;
        }
        const text = data?.getData('text/plain') ?? '';
        if (action === 'commit_then_typed') {
            this.end_composition();
        }
        this.after(() => this.modes.text(text));
    }

    // Ends a composition under way: what the field holds is taken as the
    // person sees it, and the input method is made to stop by the field's
    // losing the focus, which commits; what it commits is taken already.
    end_composition() {
        if (!this.modes.composing) {
            return;
        }
        this.modes.composing = false;
        this.take_field();
        this.composition_taken = true;
        this.field.blur();
        this.field.focus({ preventScroll: true });
        // An input method that had nothing more to send.
        setTimeout(() => {
            this.composition_taken = false;
        }, 0);
    }

    take_field() {
        this.after(() => this.modes.edited(this.field.value));
    }

    // The field reads as the line (empty but in line mode), its caret at the
    // end, nothing selected; left alone while a composition is under way.
    mirror() {
        if (this.modes.composing) {
            return;
        }
        const value = this.mode === 'line' ? this.modes.shown() : '';
        if (this.field.value !== value) {
            this.field.value = value;
        }
        // Only where it has the focus: WebKit may move the focus to a field
        // whose selection is set.
        if (this.field.ownerDocument.activeElement === this.field
            && (this.field.selectionStart !== value.length || this.field.selectionEnd !== value.length)) {
            this.field.setSelectionRange(value.length, value.length);
        }
    }
}
