// Following the cursor: what stands where the cursor is, once the screen is
// drawn.
//
// - The keys' field stands on the cursor, where an input method shows what
//   it composes and where a phone scrolls to when its keyboard comes up. For
//   a right click it is held under the pointer instead (hold_field), so that
//   the menu is the field's, until the menu has opened (release_field).
// - The frame scrolls sideways only when the cursor has moved out of its
//   view: back to the row's start where the cursor fits in view with it, so
//   that a prompt's line reads from its start, and otherwise as far as shows
//   the cursor and a few cells after it. The page scrolls up or down only
//   when the cursor's row has moved out of what is seen of it, as far as
//   shows the row, and the Enter button under it where that is shown.
//   Zoomed in by a pinch, what is seen follows the cursor both ways.
// - The Enter button, where it is shown (a touch screen, while a line is
//   read), stands next to the entry: under the cursor's row, or over it where
//   there is no room under it, and always within what is seen of the page,
//   the visual viewport, which a phone's on-screen keyboard makes shorter.
// - When a run has ended, the page scrolls instead as far as shows what is
//   to be read and used then (reveal): the line under the screen, and the
//   control with the focus first where not both fit.
//
// What it needs of the layout is read once a frame, when the browser lays
// the page out anyway: read at each drawing, it would lay the page out once
// more before the prompt stands. All is read before anything is written.

// Cells kept in view after the cursor when the frame must scroll, for what
// is typed next.
const cells_ahead = 4;
// Room between the Enter button and the cursor's row, or the edge of what is
// seen, in CSS pixels.
const gap = 4;

const clamp = (value, least, most) => Math.max(least, Math.min(value, most));

export function follow_cursor({ frame, screen_element, field, enter }) {
    let held = null;          // the field's place under the pointer, or null
    let last_cursor = '';     // the cursor's place when the frame last followed it
    let pending = false;
    let revealed = null;      // what to bring into view at the next frame

    const follow = () => {
        pending = false;
        const cursor = screen_element.querySelector('.cursor');
        if (cursor === null) {
            return;
        }
        const at = `${cursor.dataset.row},${cursor.dataset.col}`;
        const moved = at !== last_cursor;
        last_cursor = at;
        if (moved) {
            scroll_to(cursor);
            scroll_page_to(cursor);
            scroll_zoomed_to(cursor);
        }
        const button = enter.hidden ? null : place_of_enter(cursor.getBoundingClientRect());
        const [left, top] = held ?? [cursor.offsetLeft, cursor.offsetTop];
        field.style.setProperty('--left', `${left}px`);
        field.style.setProperty('--top', `${top}px`);
        if (button !== null) {
            enter.style.setProperty('--left', `${button.left}px`);
            enter.style.setProperty('--top', `${button.top}px`);
        }
        if (revealed !== null) {
            for (const element of revealed) {
                element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
            }
            revealed = null;
        }
    };

    const scroll_to = (cursor) => {
        const seen = frame.getBoundingClientRect();
        const cell = cursor.getBoundingClientRect();
        // The cell in the frame's scrolled content, from its padding edge.
        const start = cell.left - seen.left - frame.clientLeft + frame.scrollLeft;
        const end = start + cell.width;
        const width = frame.clientWidth;
        if (start >= frame.scrollLeft && end <= frame.scrollLeft + width) {
            return;
        }
        const ahead = Math.min(cells_ahead * cell.width, Math.max(0, width - cell.width));
        if (end + ahead <= width) {
            frame.scrollLeft = 0;
        } else if (start < frame.scrollLeft) {
            frame.scrollLeft = start - ahead;
        } else {
            frame.scrollLeft = end + ahead - width;
        }
    };

    const scroll_page_to = (cursor) => {
        if (revealed !== null) {
            return;  // something else is to be seen
        }
        const cell = cursor.getBoundingClientRect();
        const view = window.visualViewport ?? { offsetTop: 0, height: innerHeight };
        const below = enter.offsetHeight > 0 ? enter.offsetHeight + 2 * gap : 0;
        if (cell.top < view.offsetTop) {
            scrollBy(0, Math.floor(cell.top - view.offsetTop));
        } else if (cell.bottom + below > view.offsetTop + view.height) {
            // Never as far as takes the row's top out of view.
            scrollBy(0, Math.ceil(Math.min(cell.bottom + below - view.offsetTop - view.height, cell.top - view.offsetTop)));
        }
    };

    // Zoomed in by a pinch, what is seen (the visual viewport) is a part of
    // the window that the page's scrolling does not move, nor a field's
    // typing, which scrolls to the field before it has followed the cursor:
    // the cursor's cell is brought into it.
    const scroll_zoomed_to = (cursor) => {
        const view = window.visualViewport;
        if (!view || view.scale <= 1) {
            return;
        }
        const cell = cursor.getBoundingClientRect();
        if (cell.left < view.offsetLeft || cell.right > view.offsetLeft + view.width
            || cell.top < view.offsetTop || cell.bottom > view.offsetTop + view.height) {
            cursor.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        }
    };

    // The button's place in the page (its containing block is the page's
    // box of the controls under the screen: the place is given in it), or
    // null where it is not laid out (no touch screen).
    const place_of_enter = (cell) => {
        const width = enter.offsetWidth;
        const height = enter.offsetHeight;
        if (width === 0) {
            return null;
        }
        const view = window.visualViewport ?? { pageLeft: scrollX, pageTop: scrollY, width: innerWidth, height: innerHeight };
        const seen = frame.getBoundingClientRect();
        // From the window's coordinates to the page's.
        const x = scrollX;
        const y = scrollY;
        const top_most = view.pageTop + gap;
        const bottom_most = view.pageTop + view.height - gap - height;
        let top = cell.bottom + y + gap;
        if (top > bottom_most) {
            top = cell.top + y - gap - height;
        }
        // Within the frame's width as far as it is seen, at the cursor's left.
        const left_most = Math.max(view.pageLeft, seen.left + x) + gap;
        const right_most = Math.min(view.pageLeft + view.width, seen.right + x) - gap - width;
        const block = enter.offsetParent.getBoundingClientRect();
        return {
            left: Math.round(clamp(cell.left + x, left_most, Math.max(left_most, right_most)) - block.left - x),
            top: Math.round(clamp(top, top_most, Math.max(top_most, bottom_most)) - block.top - y),
        };
    };

    const schedule = () => {
        if (!pending) {
            pending = true;
            requestAnimationFrame(follow);
        }
    };

    // What is seen changes: the window, a phone's keyboard, a scroll.
    addEventListener('resize', schedule);
    addEventListener('scroll', schedule, { passive: true });
    frame.addEventListener('scroll', schedule, { passive: true });
    window.visualViewport?.addEventListener('resize', schedule);
    window.visualViewport?.addEventListener('scroll', schedule);

    return {
        // The screen drawn, or the Enter button shown or hidden.
        schedule,
        // `element` brought into view at the next frame, rather than the
        // cursor's row, and then `control` within it, where given.
        reveal(element, control = null) {
            revealed = control === null ? [element] : [element, control];
            schedule();
        },
        // The field under the pointer at once, at (left, top) of the frame's
        // content: the menu that the press opens is the field's.
        hold_field(left, top) {
            held = [left, top];
            field.classList.add('under-pointer');
            field.style.setProperty('--left', `${left}px`);
            field.style.setProperty('--top', `${top}px`);
        },
        release_field() {
            held = null;
            field.classList.remove('under-pointer');
            schedule();
        },
    };
}
