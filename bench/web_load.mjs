// Time from loading the page to the prompt standing on its screen, against
// the floor page (bench/floor.html: the same first screen, with no program),
// in Chromium and Firefox (headless) and WebKit (MiniBrowser through
// WebKitWebDriver, which needs an X display: run under xvfb-run), served from
// 127.0.0.1 and opened from disk; and the page's size, part by part.
//
//   npm ci && xvfb-run -a node bench/web_load.mjs [build-web/timbang.html [LOADS [BROWSER...]]]
//
// The browsers run side by side: each round loads the two pages once in each
// browser, served and then from disk, alternating which of the two comes
// first (floor, page, page, floor, ...), so that whatever the machine does
// meanwhile falls on every engine and both pages alike; LOADS rounds (15 by
// default). Chromium and Firefox load each page in a new tab; WebKit's one
// window goes to about:blank between loads. "The prompt stands" is the moment
// the screen's fourth row shows the prompt and the program waits for the
// entry, taken by a MutationObserver in the page, in the page's own clock:
// milliseconds since the navigation began. Also given: how much of it comes
// after the page's last byte has arrived (the scripts' parsing and running,
// the WebAssembly's decoding, compiling and instantiating, and the run up to
// the prompt).
import { basename, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';

import { launch } from '../tests/web/browsers.mjs';
import { serve } from '../tests/web/static_server.mjs';

const page_file = resolve(process.argv[2] ?? 'build-web/timbang.html');
const loads = Number(process.argv[3] ?? 15);
const browser_names = process.argv.length > 4 ? process.argv.slice(4) : ['chromium', 'firefox', 'webkit'];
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

// WebDriver has no script to run as a page begins, so every engine gets the
// same: copies of the two pages with the watcher as the first thing in their
// head, before anything of their own is parsed.
function with_watcher(directory, file) {
    const text = readFileSync(file, 'utf8');
    const head = text.indexOf('<head>');
    if (head < 0) {
        throw new Error(`${file} has no <head>`);
    }
    const at = head + '<head>'.length;
    const copy = join(directory, basename(file));
    writeFileSync(copy, `${text.slice(0, at)}<script>(${watch_for_prompt})()</script>${text.slice(at)}`);
    return copy;
}

async function time_to_prompt(browser, url) {
    const page = await browser.newPage();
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

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const quartiles = (values) => [sorted(values)[Math.floor(values.length / 4)],
    sorted(values)[Math.floor((3 * values.length) / 4)]];
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const ms = (value) => value.toFixed(1);

function summary(times) {
    const prompt = times.map((t) => t.prompt);
    const [q1, q3] = quartiles(prompt);
    return {
        median: median(prompt),
        mean: mean(prompt),
        text: `median ${ms(median(prompt))} ms (quartiles ${ms(q1)} to ${ms(q3)}, all ${ms(Math.min(...prompt))} ` +
            `to ${ms(Math.max(...prompt))}), mean ${ms(mean(prompt))}, ` +
            `${ms(median(times.map((t) => t.prompt - t.received)))} after the last byte`,
    };
}

// The page's parts: the WebAssembly (in base64), the script, the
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
const directory = mkdtempSync(join(tmpdir(), 'timbang-web-load-'));
const files = [with_watcher(directory, floor_file), with_watcher(directory, page_file)];
const server = await serve(directory);
const ways = [
    ['served from 127.0.0.1', files.map((file) => `${server.url}/${basename(file)}`)],
    ['opened from disk', files.map((file) => pathToFileURL(file).href)],
];
const engines = [];
try {
    for (const name of browser_names) {
        const browser = await launch(name);
        if (typeof browser === 'string') {
            console.log(`${name}: cannot run: ${browser}`);
            continue;
        }
        engines.push({ name, browser, times: ways.map(() => [[], []]) });
    }
    for (let i = 0; i < loads; ++i) {
        for (const engine of engines) {
            for (const [w, [, urls]] of ways.entries()) {
                const order = i % 2 === 0 ? [0, 1] : [1, 0];
                for (const which of order) {
                    engine.times[w][which].push(await time_to_prompt(engine.browser, urls[which]));
                }
            }
        }
    }
    for (const engine of engines) {
        // WebDriver's client here gives no version: WebKitGTK's is its package's.
        const version = engine.browser.version ? await engine.browser.version() : 'WebKit (MiniBrowser)';
        for (const [w, [how]] of ways.entries()) {
            const [f, p] = engine.times[w].map(summary);
            console.log(`${version}, ${how}, ${loads} loads each:`);
            console.log(`  floor page: ${f.text}`);
            console.log(`  timbang:    ${p.text}`);
            // Firefox's and WebKit's clocks give whole milliseconds here, which
            // the means of many loads see through.
            console.log(`  ratio of the medians: ${(p.median / f.median).toFixed(2)}, of the means: ` +
                `${(p.mean / f.mean).toFixed(2)}`);
        }
    }
} finally {
    for (const engine of engines) {
        await engine.browser.close();
    }
    await server.close();
    rmSync(directory, { recursive: true, force: true });
}
