// Time from loading the page to the prompt standing on the screen, in
// headless Chromium: the median of 15 loads, each in a new tab, the page
// served from 127.0.0.1 (and once more from disk).
//
//   npm ci && node bench/web_load.mjs build-web/timbang.html
//
// "The prompt stands" is the moment the screen's fourth row shows the prompt
// and the program waits for the entry, taken by a MutationObserver in the
// page, in the page's own clock: milliseconds since the navigation began.
// Also given: how much of it comes after the page's last byte has arrived
// (the script's parsing, the WebAssembly's decoding, compiling and
// instantiating, and the run up to the prompt).
import { resolve, basename, dirname } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';

import { launch } from '../tests/web/browsers.mjs';
import { serve } from '../tests/web/static_server.mjs';

const page_file = process.argv[2] ?? 'build-web/timbang.html';
const loads = 15;

const browser = await launch('chromium');
if (typeof browser === 'string') {
    console.error(`cannot run: ${browser}`);
    process.exit(1);
}
const server = await serve(dirname(resolve(page_file)));

function watch_for_prompt() {
    new MutationObserver((changes, observer) => {
        const screen = document.getElementById('screen');
        const row = screen && screen.querySelectorAll('.row')[3];
        if (row && row.textContent.startsWith('Masukkan berat anda dalam (cm): ') && screen.dataset.mode === 'line') {
            window.prompt_at = performance.now();
            observer.disconnect();
        }
    }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
}

async function time_to_prompt(url) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watch_for_prompt);
    await page.goto(url);
    await page.waitForFunction(() => window.prompt_at !== undefined, { timeout: 15000 });
    const ms = await page.evaluate(() => ({
        prompt: window.prompt_at,
        // The page's bytes all there: what follows is the page's own start.
        received: performance.getEntriesByType('navigation')[0].responseEnd,
    }));
    await page.close();
    return ms;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
    const served = [];
    for (let i = 0; i < loads; ++i) {
        served.push(await time_to_prompt(`${server.url}/${basename(page_file)}`));
    }
    const from_disk = [];
    for (let i = 0; i < loads; ++i) {
        from_disk.push(await time_to_prompt(pathToFileURL(resolve(page_file)).href));
    }
    const bytes = readFileSync(page_file);
    console.log(`page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
    for (const [how, times] of [['served from 127.0.0.1', served], ['opened from disk', from_disk]]) {
        const prompt = times.map((t) => t.prompt);
        const own = times.map((t) => t.prompt - t.received);
        console.log(`${how}: median ${median(prompt).toFixed(1)} ms to the prompt ` +
            `(min ${Math.min(...prompt).toFixed(1)}, max ${Math.max(...prompt).toFixed(1)}), ` +
            `of which ${median(own).toFixed(1)} ms after the page's last byte arrived`);
    }
} finally {
    await browser.close();
    await server.close();
}
