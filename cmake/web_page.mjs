// Makes the page, one self-contained file: page/shell.html with the program's
// WebAssembly (in base64, as page/program_text.js reads it, in
// <script id="program" type="text/plain">) and one script, the page's ES
// modules bundled and minified by esbuild, as is its style. The page is all
// ASCII (the script's other characters escaped), which the browser reads
// fastest; the build fails otherwise.
//
//   node web_page.mjs ESBUILD SHELL ENTRY PROGRAM_WASM PAUSING OUTPUT
//
// The build fails unless the page (page/program_imports.js) gives the
// program every import it has, each as a function, and unless PAUSING, the
// link's list of the imports that pause, comma-separated, names the imports
// that the page marks as pausing:
// an import that pauses unknown to the link breaks the run at its first
// pause, and one that the link instruments but the page does not pause for
// is a mistake too.
//
// Beside OUTPUT it writes OUTPUT.d, the files the script was made of, for the
// build to remake the page when one of them changes, new modules included.
//
// A page opened from disk (file://) may not import other files, hence one
// script. The page fails to build on an import that esbuild cannot resolve,
// on a name imported that its module does not export (a namespace's member
// included), and on any other warning, since each is about code that does
// not do what it says.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [esbuild, shell, entry, program_wasm, pausing, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: web_page.mjs ESBUILD SHELL ENTRY PROGRAM_WASM PAUSING OUTPUT');
    process.exit(2);
}

class build_error extends Error {}

// Bundles ENTRY into `outfile` with the options given; throws unless esbuild
// succeeds without a word.
function bundle(outfile, options) {
    const run = spawnSync(esbuild, [
        entry,
        '--bundle',
        '--format=iife',
        // Syntax that every browser with WebAssembly parses, so that a browser
        // too old for the page reaches the page's own check, which says what
        // it lacks (page/browser_check.js).
        '--target=es2017',
        // Said by esbuild only in its debug log otherwise.
        '--log-override:import-is-undefined=error',
        '--log-level=warning',
        '--color=false',
        `--outfile=${outfile}`,
        ...options,
    ], { encoding: 'utf8' });
    if (run.error) {
        throw new build_error(`cannot run ${esbuild}: ${run.error.message}`);
    }
    process.stderr.write(run.stderr);
    if (run.status !== 0 || run.stderr.trim() !== '') {
        throw new build_error(`esbuild did not bundle ${entry} cleanly`);
    }
}

// The shell's one <style>, minified by esbuild, which keeps every rule's
// meaning (fallbacks such as min-height: 100vh before 100dvh included).
function minify_style(page) {
    const style = /<style>([\s\S]*?)<\/style>/.exec(page);
    if (!style || page.indexOf('<style', style.index + 1) !== -1) {
        throw new build_error(`${shell} must hold one <style> element`);
    }
    const run = spawnSync(esbuild, ['--loader=css', '--minify', '--log-level=warning', '--color=false'],
        { input: style[1], encoding: 'utf8' });
    if (run.error) {
        throw new build_error(`cannot run ${esbuild}: ${run.error.message}`);
    }
    process.stderr.write(run.stderr);
    if (run.status !== 0 || run.stderr.trim() !== '') {
        throw new build_error(`esbuild did not minify the style of ${shell} cleanly`);
    }
    const minified = run.stdout.trimEnd();
    if (minified.toLowerCase().includes('</style')) {
        throw new build_error('the minified style holds "</style"');
    }
    return page.slice(0, style.index) + `<style>${minified}</style>` + page.slice(style.index + style[0].length);
}

async function check_imports() {
    const { program_imports } = await import(new URL('../page/program_imports.js', import.meta.url));
    const given = program_imports(null, null, null);
    const missing = WebAssembly.Module.imports(new WebAssembly.Module(readFileSync(program_wasm)))
        .filter(({ module, name, kind }) => kind !== 'function' || typeof given[module]?.[name] !== 'function')
        .map(({ module, name, kind }) => `${module}.${name} (${kind})`);
    if (missing.length > 0) {
        throw new build_error(`the page does not give the program what it imports: ${missing.join(', ')}`);
    }
    const linked = pausing.split(',').filter((name) => name !== '').sort();
    const page = Object.entries(given.env).filter(([, given_function]) => given_function.pauses)
        .map(([name]) => name).sort();
    if (linked.join() !== page.join()) {
        throw new build_error(`the link pauses in ${linked.join(', ') || 'nothing'}, ` +
            `but page/program_imports.js in ${page.join(', ') || 'nothing'}`);
    }
}

function make_page(scratch) {
    // First unminified: minifying drops an unused import before esbuild
    // checks that its module exports it.
    bundle(join(scratch, 'checked.js'), []);
    const script_file = join(scratch, 'page.js');
    const metafile = join(scratch, 'meta.json');
    bundle(script_file, [
        '--minify',
        // Characters from 0x80 up (the screen's code page) as escapes.
        '--charset=ascii',
        '--legal-comments=none',
        // V8's compile hint: Chromium compiles each function with the script,
        // rather than skim it then compile it afresh at its first call, which
        // the page's start would pay in the middle of its run to the prompt
        // (docs/benchmarks.md). Other engines read a comment.
        '--banner:js=//# allFunctionsCalledOnLoad',
        `--metafile=${metafile}`,
    ]);
    const script = readFileSync(script_file, 'utf8').trimEnd();
    // Inside a <script> element the HTML parser would take these for the end
    // of the element, or for a comment that hides it.
    for (const marker of ['</script', '<!--', '<script']) {
        if (script.toLowerCase().includes(marker)) {
            throw new build_error(`the bundled script holds "${marker}", which an inline script may not`);
        }
    }
    const wasm = readFileSync(program_wasm).toString('base64');

    let page = minify_style(readFileSync(shell, 'utf8'));
    for (const [marker, text] of [['<!-- timbang:program -->', wasm], ['<!-- timbang:script -->', script]]) {
        const at = page.indexOf(marker);
        if (at === -1 || page.indexOf(marker, at + 1) !== -1) {
            throw new build_error(`${shell} must hold ${marker} once`);
        }
        page = page.slice(0, at) + text + page.slice(at + marker.length);
    }
    const wide = /[^\0-\x7f]/.exec(page);
    if (wide) {
        const line = page.slice(0, wide.index).split('\n').length;
        throw new build_error(`the page holds a character beyond ASCII, ${JSON.stringify(wide[0])}, on line ${line}`);
    }
    writeFileSync(output, page);

    const inputs = Object.keys(JSON.parse(readFileSync(metafile, 'utf8')).inputs).map((path) => resolve(path));
    const escape = (path) => path.replace(/[ #$]/g, (c) => (c === '$' ? '$$' : `\\${c}`));
    writeFileSync(`${output}.d`, `${escape(output)}: ${inputs.map(escape).join(' ')}\n`);
}

const scratch = mkdtempSync(join(tmpdir(), 'timbang-page-'));
try {
    await check_imports();
    make_page(scratch);
} catch (error) {
    if (!(error instanceof build_error)) {
        throw error;
    }
    console.error(`web_page.mjs: ${error.message}`);
    process.exitCode = 1;
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
