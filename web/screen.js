// The PC text screen: 80 columns by 25 rows of character cells.
//
// The screen's state is its cells. Each cell holds one byte of code page 437
// and one attribute byte, as on a PC: bits 0-3 the foreground colour, bits 4-7
// the background colour, both from the 16-colour PC palette (bit 7 brightens
// the background, as in a Windows console after `color F0`: nothing blinks).
// The cursor stands on one cell and blinks.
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
// in the current attribute.
//
// The DOM is drawn from the cells: one <div class="row"> per row, holding one
// <span data-attr="HH"> per run of cells that share an attribute (HH its two
// hex digits), the cells' characters as text, so that they can be selected,
// copied and read aloud. The cursor is <div class="cursor"> with data-row and
// data-col.

export const columns = 80;
export const rows = 25;

// Code page 437, byte by byte. Control bytes that the screen does not act on
// show their PC glyphs.
const cp437 =
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

export function hex(attribute) {
    return attribute.toString(16).padStart(2, '0').toUpperCase();
}

export class text_screen {
    // `element` is emptied and filled with the rows and the cursor.
    constructor(element, attribute) {
        this.element = element;
        this.codes = new Uint8Array(columns * rows).fill(0x20);
        this.attributes = new Uint8Array(columns * rows).fill(attribute);
        this.attribute = attribute;
        this.row = 0;
        this.col = 0;
        this.dirty = new Set();
        this.draw_pending = false;

        this.row_elements = [];
        element.replaceChildren();
        for (let r = 0; r < rows; ++r) {
            const row = document.createElement('div');
            row.className = 'row';
            element.append(row);
            this.row_elements.push(row);
            this.dirty.add(r);
        }
        this.cursor = document.createElement('div');
        this.cursor.className = 'cursor';
        this.cursor.setAttribute('aria-hidden', 'true');
        element.append(this.cursor);
        this.schedule_draw();
    }

    cursor_attribute() {
        return this.attributes[this.row * columns + this.col];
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
                this.put_cell(byte);
                if (++this.col === columns) {
                    this.col = 0;
                    this.next_row();
                }
        }
        this.schedule_draw();
    }

    write_text(text) {
        for (const c of text) {
            this.write_byte(c.charCodeAt(0));
        }
    }

    // The line editor's erase: the cell before the cursor blanked, with the
    // cursor on it; at the start of a row, the last cell of the row above.
    erase_back() {
        if (this.col === 0 && this.row === 0) {
            return;
        }
        if (this.col === 0) {
            --this.row;
            this.col = columns;
        }
        --this.col;
        this.put_cell(0x20);
        this.schedule_draw();
    }

    // Every cell blank in `attribute`, which becomes the current one, and the
    // cursor at the top-left corner.
    clear(attribute) {
        this.codes.fill(0x20);
        this.attributes.fill(attribute);
        this.attribute = attribute;
        this.row = 0;
        this.col = 0;
        for (let r = 0; r < rows; ++r) {
            this.dirty.add(r);
        }
        this.schedule_draw();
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
        for (let r = 0; r < rows; ++r) {
            this.dirty.add(r);
        }
    }

    // Drawn once per burst of output: the program writes a text byte by byte.
    schedule_draw() {
        if (!this.draw_pending) {
            this.draw_pending = true;
            queueMicrotask(() => this.draw());
        }
    }

    draw() {
        this.draw_pending = false;
        for (const r of this.dirty) {
            const runs = [];
            let start = r * columns;
            const end = start + columns;
            while (start < end) {
                const attribute = this.attributes[start];
                let stop = start + 1;
                while (stop < end && this.attributes[stop] === attribute) {
                    ++stop;
                }
                const span = document.createElement('span');
                span.dataset.attr = hex(attribute);
                span.className = `fg${attribute & 0x0f} bg${attribute >> 4}`;
                let text = '';
                for (let i = start; i < stop; ++i) {
                    text += cp437[this.codes[i]];
                }
                span.textContent = text;
                runs.push(span);
                start = stop;
            }
            this.row_elements[r].replaceChildren(...runs);
        }
        this.dirty.clear();
        const under = this.cursor_attribute();
        this.cursor.dataset.row = String(this.row);
        this.cursor.dataset.col = String(this.col);
        this.cursor.className = `cursor fg${under & 0x0f}`;
        this.cursor.style.setProperty('--row', String(this.row));
        this.cursor.style.setProperty('--col', String(this.col));
    }
}
