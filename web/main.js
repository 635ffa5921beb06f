// Starts the page: the runs of the program on its screen, or, where this
// browser cannot run the program, the reason on the status line.
import { cannot_run, start_program } from './program.js';
import { start_page } from './page.js';

if (cannot_run === null) {
    start_page(start_program);
} else {
    const status = document.getElementById('status');
    status.textContent = cannot_run;
    status.hidden = false;
}
