// Makes the page's shell alone, for bench/web_load.mjs to time against the
// floor: the page as the build makes it (cmake/web_page.mjs: the same shell,
// style, data block and page scripts), but started with a stand-in for the
// program, which writes the same first screen as bench/floor.html and then
// reads, so that no WebAssembly is decoded, compiled or run. What the shell
// takes over the floor is the page's own start; what the page takes over the
// shell is its program's.
//
//   node bench/web_shell.mjs [BUILD_DIR [OUTPUT]]
//   xvfb-run -a node bench/web_load.mjs build-web/timbang_shell.html 40 webkit
//
// BUILD_DIR is the web build (build-web by default), whose timbang.wasm fills
// the data block as the page's does; OUTPUT is BUILD_DIR/timbang_shell.html
// unless given.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { program_imports } from '../page/program_imports.js';

const build = resolve(process.argv[2] ?? 'build-web');
const output = resolve(process.argv[3] ?? join(build, 'timbang_shell.html'));
const source = fileURLToPath(new URL('..', import.meta.url));

const stand_in = `
export default function start_program(options) {
    const screen = ['*'.repeat(48), 'Ini adalah program untuk menimbang berat anda!!', '*'.repeat(48),
        'Masukkan berat anda dalam (cm): '].join('\\n');
    options.page_console.write(new TextEncoder().encode(screen));
    options.page_console.read_line(512);
}
`;
// As page/main.js starts the page once the program can run.
const entry = `
import start_program from './stand_in.mjs';
import { start_page } from ${JSON.stringify(join(source, 'page', 'page.js'))};
start_page(start_program);
`;

// The stand-in never pauses the program: the page's own marks, which the
// page's build holds the link's list to, stand for the link's.
const pausing = Object.entries(program_imports(null, null, null).env)
    .filter(([, given]) => given.pauses).map(([name]) => name).join(',');

const scratch = mkdtempSync(join(tmpdir(), 'timbang-shell-'));
try {
    writeFileSync(join(scratch, 'stand_in.mjs'), stand_in);
    writeFileSync(join(scratch, 'main.js'), entry);
    const run = spawnSync(process.execPath, [join(source, 'cmake', 'web_page.mjs'), 'esbuild',
        join(source, 'page', 'shell.html'), join(scratch, 'main.js'), join(build, 'timbang.wasm'),
        pausing, output], { stdio: 'inherit' });
    if (run.status !== 0) {
        console.error('web_shell.mjs: cmake/web_page.mjs failed');
        process.exitCode = 1;
    } else {
        console.log(output);
    }
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
