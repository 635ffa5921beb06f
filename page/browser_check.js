// Whether this browser has what the page's scripts and style use, checked
// before anything else of the page runs.
//
// The script is built for ES2017's syntax (cmake/web_page.mjs gives esbuild
// its target), which every browser with WebAssembly parses: Chrome 57,
// Firefox 52, Safari 11 and later. Of what the page needs to start and to
// show its screen, the features below came later; the oldest browsers that
// have them all are the ones the page supports (oldest_browsers), and they
// have everything else it uses, or it does without where that is missing
// (visualViewport, the options of focus() and scrollIntoView(),
// Uint8Array.fromBase64).

export const oldest_browsers = 'Chrome 86, Edge 86, Firefox 78, Safari 14';

// Each feature by the name the page says it lacks, with its test.
export const features = [
    // Asked of an element the page has, as the PointerEvent below is of the
    // window: naming Element would have Chromium make its interface.
    ['Element.replaceChildren', () => typeof document.documentElement.replaceChildren === 'function'],
    ['queueMicrotask', () => typeof queueMicrotask === 'function'],
    ['Promise.prototype.finally', () => typeof Promise.prototype.finally === 'function'],
    // The taps, and the Enter button's press that keeps the focus. Asked of
    // the window: naming the interface would have Chromium make it, a tenth
    // of a millisecond before the prompt.
    ['PointerEvent', () => 'PointerEvent' in window],
    // The screen's font size, fitted to the window: without them, no
    // monospace font, and the columns out of line.
    ['CSS clamp()', () => typeof CSS === 'object' && CSS.supports('width', 'clamp(1px, 2px, 3px)')],
    // Letters and digits beyond ASCII (page/screen.js). Made, not run: a
    // browser without it refuses the pattern, and running one would build
    // the Unicode tables that the page otherwise never needs before its prompt.
    ['RegExp \\p{...}', () => {
        try {
            return new RegExp('\\p{ASCII}', 'u') instanceof RegExp;
        } catch {
            return false;
        }
    }],
];

// The name of the first feature missing, or null where there is none.
export function missing_feature() {
    const missing = features.find(([, present]) => !present());
    return missing ? missing[0] : null;
}
