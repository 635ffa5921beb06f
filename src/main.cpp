// timbang: weighs its user. One run is one weighing.
#include "command_line.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "exit_status.hpp"
#include "text_input.hpp"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (const auto status = timbang::answer_command_line(argc, argv, stdout, stderr)) {
        return timbang::code(*status);
    }
    // The console notes the terminal's state before anything is shown.
    timbang::console console;
    timbang::text_input input(timbang::read_standard_input, console.entry_is_typed()
                                                                ? timbang::carriage_return::ends_line
                                                                : timbang::carriage_return::dropped);
    // Not a return: on the web page the run has paused for input, after which
    // what main returns is lost.
    std::exit(timbang::code(timbang::run_dialogue(console, input, stdout, stderr)));
}
