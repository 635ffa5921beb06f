// The PC text screen: 80 columns by 25 rows of character cells, and what a
// screen reader is told of it.
//
// The screen's state is its cells (screen_cells, which knows nothing of the
// DOM). Each cell holds one byte of code page 437 and one attribute byte, as
// on a PC: bits 0-3 the foreground colour, bits 4-7 the background colour,
// both from the 16-colour PC palette (bit 7 brightens the background, as in a
// Windows console after `color F0`: nothing blinks). The cursor stands on one
// cell.
//
// Bytes written go to the cursor, as a PC console writes text:
//   LF (10)  cursor to column 0 of the next row (the program's line end,
//            which reaches a PC console as CR LF)
//   CR (13)  cursor to column 0
//   BS (8)   cursor one cell back, not past column 0
//   BEL (7)  nothing
//   other    its glyph in the cell under the cursor, in the screen's current
//            attribute; the cursor moves on, to the next row after column 79
// Past the last row the screen scrolls up by one row; the new row is blank,
// in the current attribute. What is typed at the keyboard (type_byte) is
// drawn as the other bytes are, a control byte as its glyph: each byte of
// the line in a cell of its own. The line editor's erase (erase_back) blanks the
// cell before the cursor and puts the cursor on it; at column 0 that is the
// last cell of the row above.
//
// What a screen reader hears (reader_log) is not the drawn screen read again
// but a log of what is written, as terminals made for screen readers keep:
//   the program's output  once, line by line as each line ends; the part of
//                         a line written when the program starts to wait (a
//                         prompt) at that moment; a line of blanks not at
//                         all; a line of one repeated sign (the frames of
//                         asterisks) as the sign and its count
//   what is typed         as it is typed, not with its row, and once: text
//                         longer than a row (a paste) as its length and its
//                         start; an erase as the characters erased
//   the clear             that the screen was cleared, and nothing for the
//                         blank rows
//
// The DOM is drawn from the cells (text_screen): one <div class="row"> per
// row, holding one <span class="fgF bgB"> per run of cells that share an
// attribute (F and B its colours' numbers, 0 to 15, which the page's style
// gives their colours), the cells' characters as text, so that they can be
// selected, copied and read. The cell under the cursor is a run of its own,
// <span class="cursor"> with data-row and data-col. The screen's element
// takes the background of the current attribute, for its edge. A row of
// blanks is hidden from screen readers. Each thing the log says is one
// <div> added to the log's element, a live region.

import { spoken } from './texts.js';

export const columns = 80;
export const rows = 25;

// Code page 437, byte by byte. Control bytes that the screen does not act on
// show their PC glyphs.
const cp437 =
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

export class screen_cells {
    constructor(attribute) {
        this.codes = new Uint8Array(columns * rows).fill(0x20);
        this.attributes = new Uint8Array(columns * rows).fill(attribute);
        this.attribute = attribute;
        this.row = 0;
        this.col = 0;
        // Rows changed since the drawing last took them.
        this.dirty = new Set(Array.from({ length: rows }, (_, r) => r));
    }

    cursor_attribute() {
        return this.attributes[this.row * columns + this.col];
    }

    text(row) {
        let text = '';
        for (let i = row * columns; i < (row + 1) * columns; ++i) {
            text += cp437[this.codes[i]];
        }
        return text;
    }

    write_byte(byte) {
        switch (byte) {
            case 10:
                this.col = 0;
                this.next_row();
                break;
            case 13:
                this.col = 0;
                break;
            case 8:
                this.col = Math.max(0, this.col - 1);
                break;
            case 7:
                break;
            default:
                this.type_byte(byte);
        }
    }

    // The byte's glyph in the cell under the cursor, whatever the byte: what
    // is typed at the keyboard, a control character as the screen draws one
    // it does not act on.
    type_byte(byte) {
        this.put_cell(byte);
        if (++this.col === columns) {
            this.col = 0;
            this.next_row();
        }
    }

    // The code of the cell erased, or null at the top-left corner, where
    // there is nothing before the cursor.
    erase_back() {
        if (this.col === 0 && this.row === 0) {
            return null;
        }
        if (this.col === 0) {
            --this.row;
            this.col = columns;
        }
        --this.col;
        const code = this.codes[this.row * columns + this.col];
        this.put_cell(0x20);
        return code;
    }

    // Every cell blank in `attribute`, which becomes the current one, and the
    // cursor at the top-left corner.
    clear(attribute) {
        this.codes.fill(0x20);
        this.attributes.fill(attribute);
        this.attribute = attribute;
        this.row = 0;
        this.col = 0;
        this.mark_all();
    }

    put_cell(code) {
        const i = this.row * columns + this.col;
        this.codes[i] = code;
        this.attributes[i] = this.attribute;
        this.dirty.add(this.row);
    }

    next_row() {
        if (this.row < rows - 1) {
            ++this.row;
            return;
        }
        this.codes.copyWithin(0, columns);
        this.attributes.copyWithin(0, columns);
        this.codes.fill(0x20, (rows - 1) * columns);
        this.attributes.fill(this.attribute, (rows - 1) * columns);
        this.mark_all();
    }

    mark_all() {
        for (let r = 0; r < rows; ++r) {
            this.dirty.add(r);
        }
    }
}

// Whether a character is a letter or a digit. ASCII is tried without the
// Unicode tables of \p{...}, which a browser builds the first time that a
// pattern uses them: about a millisecond in all, before the first prompt
// stands, for the frame of asterisks above it.
function is_letter_or_number(c) {
    return c < '\x80' ? /[A-Za-z0-9]/.test(c) : /[\p{L}\p{N}]/u.test(c);
}

// What is said for one line of output, or null for nothing.
export function spoken_line(text) {
    const line = text.trim();
    if (line === '') {
        return null;
    }
    const sign = line[0];
    if (line.length >= 3 && line === sign.repeat(line.length) && !is_letter_or_number(sign)) {
        return spoken.repeated(line.length, sign);
    }
    return line;
}

// Typed text longer than a row (a paste) is said as its length and its start.
const long_typed = columns;
const long_typed_start = 20;

// What is said for characters typed at the keyboard: blanks as their key.
export function spoken_keys(text) {
    if (text.length > long_typed) {
        return spoken.typed_long(text.length, text.slice(0, long_typed_start));
    }
    return text.trim() === '' ? spoken.blank : text;
}

// Text as the screen draws it, a glyph a byte.
const glyphs = (text) => Array.from(text, (c) => cp437[c.charCodeAt(0)] ?? c).join('');

export class reader_log {
    // `say` is given each text to be said, in order.
    constructor(say) {
        this.say = say;
        this.line = '';  // the program's output since its last line end
    }

    // A byte of the program's output.
    output(byte) {
        if (byte === 10) {
            this.end_line();
        } else if (byte === 8) {
            this.line = this.line.slice(0, -1);
        } else if (byte !== 13 && byte !== 7) {
            this.line += cp437[byte];
        }
    }

    // The program waits: the part of a line it has written is said now.
    // Returns what was said, or '' for nothing.
    flush() {
        return this.end_line() ?? '';
    }

    typed(text) {
        this.say(spoken_keys(text));
    }

    erased(text) {
        this.say(spoken.erased(spoken_keys(text)));
    }

    cleared() {
        this.line = '';
        this.say(spoken.cleared);
    }

    end_line() {
        const said = spoken_line(this.line);
        this.line = '';
        if (said !== null) {
            this.say(said);
        }
        return said;
    }
}

// How many things said the log's element keeps: it is read as things are
// added, and need not grow without end.
const log_length = 50;

export class text_screen {
    // `element` is emptied and filled with the rows; what is said goes into
    // `log_element` (none: nothing is said).
    constructor(element, attribute, log_element = null) {
        this.element = element;
        this.cells = new screen_cells(attribute);
        this.log = new reader_log((text) => this.add_to_log(text));
        this.log_element = log_element;
        this.draw_pending = false;
        // Called after each drawing, once the cursor stands where it is drawn.
        this.after_draw = () => {};

        this.edge = '';  // the class of the screen's edge colour
        // The rows start blank, all alike but the cursor's: one is drawn, and
        // the others are copies of it, made far quicker than each drawing.
        // The cursor's row is drawn with the first drawing.
        const blank = document.createElement('div');
        blank.className = 'row';
        this.draw_row(1, blank);
        this.row_elements = Array.from({ length: rows }, (_, r) => (r === 1 ? blank : blank.cloneNode(true)));
        element.replaceChildren(...this.row_elements);
        this.cells.dirty.clear();
        this.cursor_row = 0;
        this.schedule_draw();
    }

    cursor_attribute() {
        return this.cells.cursor_attribute();
    }

    // Bytes of the program's output.
    write(bytes) {
        const cells = this.cells;
        const log = this.log;
        for (let i = 0; i < bytes.length; ++i) {
            cells.write_byte(bytes[i]);
            log.output(bytes[i]);
        }
        this.schedule_draw();
    }

    // Characters typed at the keyboard, shown at the cursor, a cell each (a
    // control byte as its glyph); `said` is what a screen reader hears for
    // them, by default the glyphs.
    echo(text, said = glyphs(text)) {
        for (const c of text) {
            this.cells.type_byte(c.charCodeAt(0));
        }
        this.log.typed(said);
        this.schedule_draw();
    }

    // Enter at the keyboard: a line end, which says nothing.
    echo_line_end() {
        this.cells.write_byte(13);
        this.cells.write_byte(10);
        this.schedule_draw();
    }

    // `count` cells before the cursor erased, as one erase of the line editor.
    erase_back(count = 1) {
        let erased = '';
        for (let i = 0; i < count; ++i) {
            const code = this.cells.erase_back();
            if (code !== null) {
                erased = cp437[code] + erased;
            }
        }
        if (erased !== '') {
            this.log.erased(erased);
        }
        this.schedule_draw();
    }

    clear(attribute) {
        this.cells.clear(attribute);
        this.log.cleared();
        this.schedule_draw();
    }

    // The program waits: what it has written of a line is said. Returns it.
    flush() {
        return this.log.flush();
    }

    add_to_log(text) {
        if (this.log_element === null) {
            return;
        }
        const entry = document.createElement('div');
        entry.textContent = text;
        this.log_element.append(entry);
        while (this.log_element.childElementCount > log_length) {
            this.log_element.firstElementChild.remove();
        }
    }

    // Drawn once per burst of output: the program writes a text byte by byte.
    schedule_draw() {
        if (!this.draw_pending) {
            this.draw_pending = true;
            queueMicrotask(() => this.draw_now());
        }
    }

    // What is still to be drawn, drawn now.
    draw_now() {
        if (this.draw_pending) {
            this.draw();
        }
    }

    draw() {
        this.draw_pending = false;
        const cells = this.cells;
        // The cursor's old row loses it, its new row gets it.
        cells.dirty.add(this.cursor_row);
        cells.dirty.add(cells.row);
        this.cursor_row = cells.row;
        for (const r of cells.dirty) {
            this.draw_row(r);
        }
        cells.dirty.clear();
        // The screen's edge in the colour of its cells: that of the last clear,
        // or of the start.
        const edge = `bg${cells.attribute >> 4}`;
        if (edge !== this.edge) {
            if (this.edge !== '') {
                this.element.classList.remove(this.edge);
            }
            this.element.classList.add(edge);
            this.edge = edge;
        }
        this.after_draw();
    }

    // Row r of the cells drawn into `row`, its element on the screen unless
    // another is given.
    draw_row(r, row = this.row_elements[r]) {
        const cells = this.cells;
        const runs = [];
        const first = r * columns;
        const end = first + columns;
        const cursor = r === cells.row ? first + cells.col : -1;
        const text = cells.text(r);
        let start = first;
        while (start < end) {
            const attribute = cells.attributes[start];
            let stop = start + 1;
            if (start !== cursor) {
                while (stop < end && stop !== cursor && cells.attributes[stop] === attribute) {
                    ++stop;
                }
            }
            const span = document.createElement('span');
            const colours = `fg${attribute & 0x0f} bg${attribute >> 4}`;
            span.className = start === cursor ? `${colours} cursor` : colours;
            if (start === cursor) {
                span.setAttribute('data-row', String(r));
                span.setAttribute('data-col', String(cells.col));
            }
            span.textContent = text.slice(start - first, stop - first);
            runs.push(span);
            start = stop;
        }
        row.replaceChildren(...runs);
        if (text.trim() === '') {
            row.setAttribute('aria-hidden', 'true');
        } else {
            row.removeAttribute('aria-hidden');
        }
    }
}
