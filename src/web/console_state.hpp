// The program's own console on the web: the page's text screen and keyboard;
// run by Node's WASI instead, the process's standard streams with no
// terminal. What the console keeps:
#pragma once

namespace timbang {

struct console_state {
    bool screen_ = false;   // the page's screen is there (not under Node's WASI)
    int attribute_ = 0x07;  // of the cell under the cursor when the run began
};

}  // namespace timbang
