// Where the page's style did not apply (a site's content security policy that
// refuses its inline style, whose hash it does not list), the few rules
// without which the page would mislead, set through the elements' own
// styles, which such a policy allows a script: the screen reader's log and
// the keys' field unseen (each would stand as a second copy of the text, and
// as a box to type into), and the screen's cells in their columns. The rest
// (colours, the frame, the cursor) is the style's alone.
const unseen = 'position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); '
    + 'white-space: nowrap; opacity: 0; border: 0; padding: 0; margin: 0';

export function style_what_must_be(page) {
    const style = page.querySelector('style');
    if (style !== null && style.sheet !== null) {
        return;
    }
    page.getElementById('log').style.cssText = unseen;
    page.getElementById('keys').style.cssText = unseen;
    page.getElementById('screen').style.cssText = 'white-space: pre; font-family: monospace; width: max-content';
}
