// Starts the page once the program's factory is defined: the script built by
// Emscripten stands just before this one in the page.
import { start_page } from './page.js';

/* global start_timbang */
start_page(start_timbang);
