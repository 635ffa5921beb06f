// Time from loading the page to the prompt standing on its screen, against
// the floor page (bench/floor.html: the same first screen, with no program),
// in headless Chromium and Firefox, served from 127.0.0.1 and opened from
// disk; and the page's size, part by part.
//
//   npm ci && node bench/web_load.mjs [build-web/timbang.html [LOADS [BROWSER...]]]
//
// Each browser loads the two pages LOADS times (15 by default) each, served
// and then from disk, alternating between them (floor, page, page, floor, ...)
// so that whatever the machine does meanwhile falls on both alike, each load
// in a new tab. "The prompt stands" is the moment the screen's fourth row
// shows the prompt and the program waits for the entry, taken by a
// MutationObserver in the page, in the page's own clock: milliseconds since
// the navigation began. Also given: how much of it comes after the page's
// last byte has arrived (the scripts' parsing and running, the WebAssembly's
// decoding, compiling and instantiating, and the run up to the prompt).
import { basename, dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';

import { launch } from '../tests/web/browsers.mjs';
import { serve } from '../tests/web/static_server.mjs';

const page_file = resolve(process.argv[2] ?? 'build-web/timbang.html');
const loads = Number(process.argv[3] ?? 15);
const browser_names = process.argv.length > 4 ? process.argv.slice(4) : ['chromium', 'firefox'];
const floor_file = fileURLToPath(new URL('floor.html', import.meta.url));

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

async function time_to_prompt(browser, url) {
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
const ms = (value) => value.toFixed(1);

function summary(times) {
    const prompt = times.map((t) => t.prompt);
    return {
        median: median(prompt),
        text: `median ${ms(median(prompt))} ms (${ms(Math.min(...prompt))} to ${ms(Math.max(...prompt))}), ` +
            `${ms(median(times.map((t) => t.prompt - t.received)))} after the last byte`,
    };
}

// The page's parts: the WebAssembly (deflated, in base64), the script, the
// style and the rest (markup), each gzipped alone.
function size_report() {
    const page = readFileSync(page_file, 'utf8');
    const gz = (text) => gzipSync(Buffer.from(text), { level: 9 }).length;
    const parts = [['WebAssembly', /<script id="program" type="text\/plain">([^<]*)<\/script>/],
        ['script', /<script>([\s\S]*?)<\/script>/], ['style', /<style>([\s\S]*?)<\/style>/]];
    let rest = page;
    console.log(`${basename(page_file)}: ${Buffer.byteLength(page)} bytes, ${gz(page)} gzipped (zlib, level 9)`);
    for (const [name, pattern] of parts) {
        const found = page.match(pattern);
        if (found) {
            rest = rest.replace(found[1], '');
            console.log(`  ${name}: ${Buffer.byteLength(found[1])} bytes, ${gz(found[1])} gzipped alone`);
        }
    }
    console.log(`  the rest: ${Buffer.byteLength(rest)} bytes, ${gz(rest)} gzipped alone`);
}

size_report();
const servers = [await serve(dirname(floor_file)), await serve(dirname(page_file))];
try {
    for (const name of browser_names) {
        const browser = await launch(name);
        if (typeof browser === 'string') {
            console.log(`${name}: cannot run: ${browser}`);
            continue;
        }
        try {
            const version = await browser.version();
            const ways = [
                ['served from 127.0.0.1', [`${servers[0].url}/${basename(floor_file)}`, `${servers[1].url}/${basename(page_file)}`]],
                ['opened from disk', [pathToFileURL(floor_file).href, pathToFileURL(page_file).href]],
            ];
            for (const [how, [floor_url, page_url]] of ways) {
                const floor = [];
                const page = [];
                for (let i = 0; i < loads; ++i) {
                    const order = i % 2 === 0 ? [[floor, floor_url], [page, page_url]] : [[page, page_url], [floor, floor_url]];
                    for (const [times, url] of order) {
                        times.push(await time_to_prompt(browser, url));
                    }
                }
                const [f, p] = [summary(floor), summary(page)];
                console.log(`${version}, ${how}, ${loads} loads each:`);
                console.log(`  floor page: ${f.text}`);
                console.log(`  timbang:    ${p.text}`);
                console.log(`  ratio of the medians: ${(p.median / f.median).toFixed(2)}`);
            }
        } finally {
            await browser.close();
        }
    }
} finally {
    for (const server of servers) {
        await server.close();
    }
}
