// What the dialogue meets the world through: the standard streams as the
// program writes them, and the terminal the user sits at. No system types:
// the program's own console (system_console.hpp, with each platform's
// definitions) is one implementation; a test, or the fuzzer, brings another.
//
// What the console does and what the dialogue decides: the console only
// reports and acts (whether a key came, the clear itself); the dialogue
// decides from what it reports, so that no platform has to enforce the
// dialogue's rules on its own.
#pragma once

#include <span>

namespace timbang {

class console {
public:
    // Whether the standard output shows each text as it is written: a
    // terminal (on Windows a character device, the console or NUL).
    virtual bool output_is_terminal() const noexcept = 0;

    // Whether what is written to the standard output and error lands in one
    // and the same file, as after `2>&1` or under nohup. False when either
    // has no open file behind it.
    virtual bool output_and_error_are_one_file() const noexcept = 0;

    // Write all of `bytes` to the standard output, or error, with the
    // platform's line ends. A stream that cannot take them for the moment (a
    // non-blocking descriptor on a full pipe, or a terminal whose output
    // Ctrl-S holds) is waited for, so that nothing is lost. Return 0, or the
    // system's error number of the write that failed.
    virtual int write_output(std::span<const char> bytes) noexcept = 0;
    virtual int write_error(std::span<const char> bytes) noexcept = 0;

    // Waits, a moment at most, until the reader of the standard output has
    // taken what was written to it, where that reader shows it on the screen
    // that the standard error shows too (`timbang < file | cat` at a
    // terminal): it shows the output only once it has read it. Where the
    // system hands the output over as it is written, there is nothing to
    // wait for.
    virtual void wait_for_output_reader() noexcept {}

    // Whether the entry is typed at a terminal (the standard input is one):
    // the user must see the prompt before typing, and Enter may send a
    // carriage return.
    virtual bool entry_is_typed() const noexcept = 0;

    // The entry is about to be read, and has been read with the rest of its
    // line: called once each, in that order, around every read of the entry.
    // Between them, an entry typed at a terminal is a line edited and echoed
    // as it is typed and handed over when Enter ends it, whatever state
    // another program left the terminal in; end_entry() puts back what
    // begin_entry() changed. Where the system's console always hands over
    // the line so, there is nothing to do.
    virtual void begin_entry() noexcept {}
    virtual void end_entry() noexcept {}

    // Whether the key wait has a terminal to wait at: the user reads what
    // the run wrote before pressing the key.
    virtual bool has_terminal() const noexcept = 0;

    // Waits for one key pressed from now on, without echo; every key counts,
    // Ctrl-C included, and a key sent as several bytes is taken whole.
    // True when a key ended the wait; false when none came: there is no
    // terminal to wait at, or it could not be had, or it went away.
    [[nodiscard]] virtual bool wait_for_key() noexcept = 0;

    // Blanks the screen in the colours it had when the run began and puts the
    // cursor at the top-left corner. The dialogue calls it only after a wait
    // that a key ended: a screen wiped with no key pressed takes away what the
    // user was reading.
    virtual void clear_screen() noexcept = 0;

protected:
    console() = default;
    console(const console&) = default;
    console& operator=(const console&) = default;
    ~console() = default;
};

}  // namespace timbang
