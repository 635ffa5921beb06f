// The window's size in CSS pixels for the page's style, as --view-width and
// --view-height on the root, kept as the window changes: the screen's text
// is fitted to it. The style's viewport units would do, but WebKit keeps them
// at the window's size at 100% under the page's zoom, where the window holds
// fewer CSS pixels, so that the text would not shrink to fit it as in the
// other engines. The size is the layout viewport's (a pinch zoom leaves it
// alone), read once a frame, when the page is laid out anyway; until the
// first, the style takes its viewport units, which agree at 100%.
export function keep_view_size(root) {
    let pending = false;
    let last = '';
    const update = () => {
        pending = false;
        const size = `${root.clientWidth},${root.clientHeight}`;
        if (size !== last) {
            last = size;
            root.style.setProperty('--view-width', `${root.clientWidth}px`);
            root.style.setProperty('--view-height', `${root.clientHeight}px`);
        }
    };
    const schedule = () => {
        if (!pending) {
            pending = true;
            requestAnimationFrame(update);
        }
    };
    addEventListener('resize', schedule);
    schedule();
}
