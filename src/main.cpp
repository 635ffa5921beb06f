// timbang: weighs its user. One run is one weighing.
#include "command_line.hpp"
#include "command_line_convention.hpp"
#include "dialogue.hpp"
#include "exit_status.hpp"
#include "system_console.hpp"
#include "text_input.hpp"

namespace {

timbang::exit_status weigh(int argc, char* argv[]) {
    // The console notes the terminal's state before anything is shown.
    timbang::system_console console;
    if (const auto status = timbang::answer_command_line(argc, argv, timbang::platform_command_line, console)) {
        return *status;
    }
    timbang::text_input input(
        console, console.entry_is_typed() ? timbang::carriage_return::ends_line : timbang::carriage_return::dropped);
    return timbang::run_dialogue(console, input);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The console is closed, and the terminal left as the run found it,
    // before the run ends.
    return timbang::system_console::end_run(weigh(argc, argv));
}
