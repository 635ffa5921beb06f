// timbang: weighs its user. One run is one weighing.
#include "command_line.hpp"
#include "dialogue.hpp"
#include "exit_status.hpp"
#include "system_console.hpp"
#include "text_input.hpp"

// In namespace timbang: on the web page the run pauses within it, and the
// pauses are followed through the program's own namespace (cmake/web.cmake).
namespace timbang {
namespace {

exit_status weigh(int argc, char* argv[]) {
    // The console notes the terminal's state before anything is shown.
    system_console console;
    if (const auto status = answer_command_line(argc, argv, console)) {
        return *status;
    }
    text_input input(&system_console::read_input,
                     console.entry_is_typed() ? carriage_return::ends_line : carriage_return::dropped);
    return run_dialogue(console, input);
}

}  // namespace
}  // namespace timbang

int main(int argc, char* argv[]) {
    // The console is closed, and the terminal left as the run found it,
    // before the run ends.
    return timbang::system_console::end_run(timbang::weigh(argc, argv));
}
