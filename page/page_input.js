// The page's input, in one place: for each state of the page and each thing
// a person can do, what it does. page/keyboard.js follows this table (and
// page/focus.js and page/page.js the parts that are the focus's and the
// buttons'); docs/web.md carries it as written here, which its test checks.
//
// The states:
//   loading    the page's script has not started a run yet
//   line       the program reads its entry (the line editor, keyboard.js)
//   composing  the same, while an input method composes text in the field
//   key        the program waits for a key
//   running    the program runs, neither reading nor waiting (a moment,
//              after each Enter)
//   ended      the run has ended; Timbang lagi has the focus
//   failed     the program cannot run, and the line under the screen says why
//              (the keyboard's fail())
//
// The inputs, as input_of_key tells a key apart:
//   key          a key pressed afresh, with no Ctrl, Alt or Meta; Ctrl-C and
//                Ctrl-Z count as keys (a console's bytes 3 and 26), and so
//                does a character typed with AltGr
//   repeat       the auto-repeat of a key held down
//   modifier     a modifier or lock key alone
//   modified     a key with Ctrl, Alt or Meta held
//   browser_key  one of the keys the browser itself uses (browser_keys)
//   composition  an input method's composition or text, an on-screen
//                keyboard's deletion, and their keys without names
//   paste        text pasted or dropped
//   tap          a tap or a click on the screen
//   enter_button the Enter button (a touch screen, while a line is read)
//   again        Timbang lagi: a click, a tap, or Enter or Space pressed
//                afresh on it
//
// A key "held since before" a state was pressed in an earlier one: its
// repeats are no presses.

export const states = ['loading', 'line', 'composing', 'key', 'running', 'ended', 'failed'];

// What each action is, in docs/web.md's words.
export const actions = {
    browser: "browser's",
    nothing: 'nothing',
    edit: 'line editor',
    edit_if_own: 'again, if pressed in this line',
    input_method: "input method's",
    compose: 'composed, then typed',
    end_wait: 'ends the wait',
    typed: 'typed',
    commit_then_typed: 'composition ended, then typed',
    focus: 'keys focused',
    focus_again: 'Timbang lagi focused',
    enter: 'Enter',
    commit_then_enter: 'composition ended, then Enter',
    next_run: 'next run',
    none: '(not shown)',
};

// The inputs, in docs/web.md's words.
export const inputs = {
    key: 'a key',
    repeat: 'its auto-repeat',
    modifier: 'a modifier or lock key alone',
    modified: 'a key with Ctrl, Alt or Meta',
    browser_key: "a browser's own key",
    composition: 'a composition',
    paste: 'a paste, a drop',
    tap: 'a tap on the screen',
    enter_button: 'the Enter button',
    again: 'Timbang lagi',
};

const row = (loading, line, composing, key, running, ended, failed) =>
    ({ loading, line, composing, key, running, ended, failed });

// input: state -> action.
export const page_input = {
    key: row('browser', 'edit', 'input_method', 'end_wait', 'nothing', 'browser', 'browser'),
    repeat: row('browser', 'edit_if_own', 'input_method', 'nothing', 'nothing', 'nothing', 'browser'),
    modifier: row('browser', 'browser', 'browser', 'browser', 'browser', 'browser', 'browser'),
    modified: row('browser', 'edit', 'browser', 'browser', 'browser', 'browser', 'browser'),
    browser_key: row('browser', 'browser', 'browser', 'browser', 'browser', 'browser', 'browser'),
    composition: row('browser', 'compose', 'compose', 'end_wait', 'nothing', 'nothing', 'browser'),
    paste: row('browser', 'typed', 'commit_then_typed', 'end_wait', 'nothing', 'browser', 'browser'),
    tap: row('nothing', 'focus', 'focus', 'end_wait', 'focus', 'focus_again', 'nothing'),
    enter_button: row('none', 'enter', 'commit_then_enter', 'none', 'none', 'none', 'none'),
    again: row('none', 'none', 'none', 'none', 'none', 'next_run', 'none'),
};

export const action_of = (state, input) => page_input[input][state];

// The keys the browser uses, which the page never takes: help (F1), find
// (F3), reload (F5), the address bar (F6), caret browsing (F7), the menu bar
// (F10), full screen (F11), the developer tools (F12), the context menu,
// the screenshot, and the keyboard's browser, media and launch keys. The
// other function keys (F2, F4, F8, F9, F13 on) are keys of the program's,
// as on a PC.
export const browser_keys = new Set(['F1', 'F3', 'F5', 'F6', 'F7', 'F10', 'F11', 'F12', 'ContextMenu', 'PrintScreen']);
const browser_key_family = /^(Browser|Audio|Media|Launch|Zoom)/;

const modifiers = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Fn', 'CapsLock', 'NumLock', 'ScrollLock']);

// Which input a key is: { key, ctrl, alt, meta, shift, altgraph, repeat,
// unnamed } as a keydown gives them (unnamed: an input method's key, which
// has no name or says it composes).
export function input_of_key({ key, ctrl = false, alt = false, meta = false, shift = false, altgraph = false,
    repeat = false, unnamed = false }) {
    if (unnamed) {
        return 'composition';
    }
    if (modifiers.has(key)) {
        return 'modifier';
    }
    if (browser_keys.has(key) || browser_key_family.test(key)) {
        return 'browser_key';
    }
    const console_key = ctrl && !alt && !meta && !shift && /^[cz]$/i.test(key);
    // Windows reports AltGr as Ctrl and Alt: the character is what was typed.
    const character = altgraph && key.length === 1;
    if ((ctrl || alt || meta) && !console_key && !character) {
        return 'modified';
    }
    return repeat ? 'repeat' : 'key';
}
