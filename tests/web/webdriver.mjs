// WebKit for the browser tests: Debian's WebKitWebDriver (WebKitGTK, the
// engine of Safari) driven over W3C WebDriver with fetch, behind as much of
// puppeteer's Browser and Page as the tests use, so that they read the same
// in every browser.
//
// launch_webkit() starts WebKitWebDriver on 127.0.0.1 and a free port, and one
// session of MiniBrowser in the X display of the environment (the tests run
// under xvfb-run). The browser has one window: newPage() takes it over, and
// page.close() leaves it blank for the next. browser.close() ends the session
// and the driver, by its process id. The window is given the X display's
// focus by xdotool, explicitly: with no window manager, X gives the keys to
// the window under its pointer, which would make what reaches the page depend
// on the screen's size. The browser's own zoom is reached the same way, by
// its keys (page.zoom). What WebDriver cannot do (emulating a phone or a
// zoom, the devtools protocol, taps, events of the page's errors and
// requests) is missing from the page; `features` says so, for the tests to
// skip what needs it.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

const driver_path = '/usr/bin/WebKitWebDriver';

// MiniBrowser, which comes with Debian's libwebkit2gtk (a dependency of
// webkit2gtk-driver), under the architecture's library directory.
function mini_browser() {
    for (const arch of readdirSync('/usr/lib')) {
        for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
            const path = `/usr/lib/${arch}/${version}/MiniBrowser`;
            if (existsSync(path)) {
                return path;
            }
        }
    }
    return null;
}

async function free_port() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// WebDriver's names of the keys the tests press.
const key_values = {
    Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Escape: '\uE00C', Shift: '\uE008', Control: '\uE009',
    Alt: '\uE00A', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Space: ' ',
    Home: '\uE011', End: '\uE010', Delete: '\uE017',
};
function key_value(key) {
    if (key_values[key]) {
        return key_values[key];
    }
    const letter = /^Key([A-Z])$/.exec(key);
    if (letter) {
        return letter[1].toLowerCase();
    }
    const digit = /^Digit([0-9])$/.exec(key);
    return digit ? digit[1] : key;
}

// Polls until `done` gives a true value, or fails after `timeout` ms.
async function poll(done, timeout, what) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await done();
        if (value) {
            return value;
        }
        if (Date.now() > end) {
            throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

class webdriver_session {
    constructor(base) {
        this.base = base;
        this.id = null;
    }

    async command(method, path, body) {
        const response = await fetch(`${this.base}${this.id ? `/session/${this.id}` : ''}${path}`, {
            method,
            headers: { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const reply = await response.json();
        if (!response.ok) {
            throw new Error(`WebDriver ${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
        }
        return reply.value;
    }
}

// MiniBrowser's window, once it stands in the X display: the one window of
// its class there (each test has an X server of its own).
async function browser_window() {
    return poll(() => {
        try {
            return execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser'], { encoding: 'utf8' })
                .trim().split('\n').at(-1);
        } catch {
            return false;  // none yet: xdotool fails where nothing matched
        }
    }, 10000, "MiniBrowser's window");
}

class webkit_page {
    constructor(session, window_id) {
        this.session = session;
        this.window_id = window_id;
        this.features = { cdp: false, viewport_emulation: false, touch: false, page_events: false };
        this.keyboard = {
            type: (text) => this.keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
            press: (key) => this.keys([{ type: 'keyDown', value: key_value(key) }, { type: 'keyUp', value: key_value(key) }]),
            down: (key) => this.keys([{ type: 'keyDown', value: key_value(key) }]),
            up: (key) => this.keys([{ type: 'keyUp', value: key_value(key) }]),
            sendCharacter: (c) => this.keys([{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]),
        };
        this.mouse = {
            click: (x, y, options = {}) => this.pointer(x, y, options.button === 'right' ? 2 : 0),
        };
    }

    on() {}

    // The browser's zoom, as its user sets it: `steps` presses of Ctrl and
    // plus (each a step of MiniBrowser's, 1.2 times), or of Ctrl and minus
    // where negative; 0 for Ctrl and 0, back to 100%. The keys go to the
    // window, which has the X focus.
    zoom(steps) {
        const key = steps > 0 ? 'ctrl+plus' : 'ctrl+minus';
        const keys = steps === 0 ? ['ctrl+0'] : Array(Math.abs(steps)).fill(key);
        execFileSync('xdotool', ['windowfocus', '--sync', this.window_id, 'key', '--delay', '50', ...keys]);
    }

    async goto(url) {
        await this.session.command('POST', '/url', { url });
    }

    // Keys sent as one action. A key held down stays so until it is let go,
    // as with puppeteer's down and up.
    async keys(actions) {
        await this.session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }

    async pointer(x, y, button) {
        await this.session.command('POST', '/actions', {
            actions: [{
                type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                    { type: 'pointerDown', button }, { type: 'pointerUp', button }],
            }],
        });
        await this.session.command('DELETE', '/actions');
    }

    // Runs `fn` in the page with `args` (values that JSON carries), awaiting
    // what it returns. A string is run as a script of its own.
    async evaluate(fn, ...args) {
        if (typeof fn === 'string') {
            return this.session.command('POST', '/execute/sync', { script: fn, args: [] });
        }
        return this.call(String(fn), args);
    }

    async call(source, args) {
        const script = `const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => (${source}).apply(null, Array.from(arguments).slice(0, -1)))
                .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const reply = await this.session.command('POST', '/execute/async', { script, args });
        if (reply.error) {
            throw new Error(`in the page: ${reply.error}`);
        }
        return reply.value;
    }

    async $eval(selector, fn, ...args) {
        return this.call(`(selector, ...rest) => {
            const element = document.querySelector(selector);
            if (element === null) throw new Error('no element ' + selector);
            return (${fn})(element, ...rest);
        }`, [selector, ...args]);
    }

    async $$eval(selector, fn, ...args) {
        return this.call(`(selector, ...rest) => (${fn})([...document.querySelectorAll(selector)], ...rest)`,
            [selector, ...args]);
    }

    async waitForFunction(fn, options = {}, ...args) {
        return poll(() => this.evaluate(fn, ...args), options.timeout ?? 15000, String(fn));
    }

    async click(selector) {
        const [x, y] = await this.$eval(selector, (element) => {
            const box = element.getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2];
        });
        await this.pointer(x, y, 0);
    }

    async screenshot({ path, encoding } = {}) {
        const png = await this.session.command('GET', '/screenshot');
        if (path) {
            writeFileSync(path, Buffer.from(png, 'base64'));
        }
        return encoding === 'base64' ? png : Buffer.from(png, 'base64');
    }

    // The window made as large as it must be for a viewport of this size, at
    // the top left of the screen; as near to it as the window can be
    // (MiniBrowser's is at least 447 pixels wide).
    async setViewport({ width, height }) {
        for (let i = 0; i < 3; ++i) {
            const [inner_width, inner_height] = await this.evaluate(() => [innerWidth, innerHeight]);
            if (inner_width === width && inner_height === height) {
                return;
            }
            const rect = await this.session.command('GET', '/window/rect');
            await this.session.command('POST', '/window/rect', {
                x: 0, y: 0, width: rect.width + width - inner_width, height: rect.height + height - inner_height,
            });
        }
    }

    async close() {
        await this.session.command('POST', '/url', { url: 'about:blank' });
    }
}

// Resolves with the browser, or with a string saying what is missing.
export async function launch_webkit() {
    if (!existsSync(driver_path)) {
        return `${driver_path} is not installed (Debian's webkit2gtk-driver)`;
    }
    const binary = mini_browser();
    if (binary === null) {
        return "MiniBrowser is not installed (Debian's libwebkit2gtk)";
    }
    if (!process.env.DISPLAY) {
        return 'no X display (run under xvfb-run)';
    }
    try {
        execFileSync('xdotool', ['version'], { stdio: 'ignore' });
    } catch {
        return "xdotool is not installed (Debian's xdotool)";
    }
    const port = await free_port();
    const driver = spawn(driver_path, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit'] });
    const ended = new Promise((resolve) => driver.on('exit', resolve));
    const session = new webdriver_session(`http://127.0.0.1:${port}`);
    try {
        await poll(async () => {
            try {
                return (await session.command('GET', '/status')).ready;
            } catch {
                return false;
            }
        }, 10000, 'WebKitWebDriver to start');
        const created = await session.command('POST', '/session', {
            capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
        });
        session.id = created.sessionId;
    } catch (error) {
        driver.kill();
        await ended;
        throw error;
    }
    let window_id;
    try {
        window_id = await browser_window();
        execFileSync('xdotool', ['windowfocus', '--sync', window_id]);
    } catch (error) {
        await session.command('DELETE', '').catch(() => {});
        driver.kill();
        await ended;
        throw error;
    }
    const page = new webkit_page(session, window_id);
    return {
        newPage: async () => page,
        close: async () => {
            try {
                await session.command('DELETE', '');
            } finally {
                driver.kill();
                await ended;
            }
        },
    };
}
