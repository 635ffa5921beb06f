// Starts the page: the runs of the program on its screen, or, where this
// browser cannot run the program, the reason on the status line.
import { cannot_run, start_program } from './program.js';
import { start_page } from './page.js';

cannot_run.then((reason) => {
    if (reason === null) {
        start_page(start_program);
    } else {
        const status = document.getElementById('status');
        status.textContent = reason;
        status.hidden = false;
    }
});
