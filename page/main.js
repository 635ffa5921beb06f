// Starts the page: the runs of the program on its screen, or, where this
// browser cannot run the program, the reason on the status line. The line
// that the page says where its script does not run goes first: this is it
// running. Where the page's style was refused (a site's policy), the few
// rules without which the page would mislead are set here instead
// (page/unstyled.js).
import { cannot_run, reason_of, start_program } from './program.js';
import { start_page } from './page.js';
import { cannot_run as reasons } from './texts.js';
import { style_what_must_be } from './unstyled.js';
import { keep_view_size } from './view_size.js';

document.getElementById('no-script').remove();
style_what_must_be(document);
keep_view_size(document.documentElement);

const say = (reason) => {
    const status = document.getElementById('status');
    status.textContent = reason;
    status.hidden = false;
};

cannot_run.then((reason) => {
    if (reason !== null) {
        say(reason);
        return;
    }
    try {
        start_page(start_program);
    } catch (error) {
        document.getElementById('frame').hidden = true;
        say(reasons.failed(reason_of(error)));
    }
});
