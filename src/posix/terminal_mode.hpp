// The states the program puts a terminal in, and how they are given and put
// back: pure functions over the settings, which touch no terminal, so that
// the signal handlers may use them too (terminal_guard.hpp).
//
// A mode changes only the flags and control characters it names, and puts
// back only those of them that still have the value it gave: whatever
// another program changes meanwhile (stty from another terminal, the shell
// while the run is stopped) stays as that program set it.
#pragma once

#include <termios.h>

namespace timbang::posix {

struct terminal_mode {
    tcflag_t input_flags;  // the c_iflag bits the mode sets
    tcflag_t input_on;     // those of them it turns on; the others it turns off
    tcflag_t local_flags;  // the same for c_lflag
    tcflag_t local_on;
    bool sets_min_time;  // whether it sets VMIN and VTIME, to these
    cc_t min;
    cc_t time;
    // TCSAFLUSH, which drops what was typed before the mode was given and
    // after it was put back, or TCSANOW.
    int when;
};

// The entry: the line typed, echoed and editable, handed over when Enter ends
// it, whatever state another program left the terminal in. The terminal's
// own line editing, not an editor of the program's: it erases as the user's
// terminal is set to (the erase and kill keys, a UTF-8 character whole with
// iutf8), echoes what the keyboard sends however wide it shows, and hands
// over the same line an ordinary terminal does; an editor in the program
// would need the terminal raw, under the same guard, to do less.
//
// ICANON: the line is edited (erase, kill) and handed over whole at its end,
// whatever MIN and TIME say. ECHO, ECHOE, ECHOK: what is typed is shown, and
// an erased character or line disappears from the screen. ISIG: Ctrl-C and
// Ctrl-\ end the run, Ctrl-Z stops it, as at any command. IEXTEN: Ctrl-W
// erases a word, Ctrl-V takes the next key as it is and Ctrl-R shows the
// line again, as at a shell's command line; cfmakeraw() turns it off, and
// those keys would then land in the line. ICRNL on, IGNCR and INLCR off:
// Enter, which sends a carriage return, ends the line.
//
// TCSANOW: keys typed ahead of the prompt are part of the entry.
inline constexpr terminal_mode entry_mode{ICRNL | IGNCR | INLCR,
                                          ICRNL,
                                          ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN,
                                          ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN,
                                          false,
                                          0,
                                          0,
                                          TCSANOW};

// The key wait: one key, not echoed, every key a key.
//
// BRKINT: a break would raise SIGINT. ICRNL, INLCR, IGNCR: Enter would be
// translated. INPCK, ISTRIP: bytes of a key would be checked or cut to 7 bits.
// IXON: Ctrl-S and Ctrl-Q would stop and start output instead of being keys.
// ECHO: the key would be shown. ICANON: nothing would arrive before Enter.
// ISIG: Ctrl-C, Ctrl-\ and Ctrl-Z would raise signals instead of being keys.
// IEXTEN: Ctrl-V and Ctrl-O would be taken by the terminal. MIN 1, TIME 0:
// the read waits for the first byte of the key, however long.
//
// Output processing stays on: nothing is written during the wait, and the
// settings are put back before the clear. TCSAFLUSH: only a fresh key
// counts, and what came after it stays out of the shell.
inline constexpr terminal_mode key_mode{
    BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON, 0, ECHO | ICANON | ISIG | IEXTEN, 0, true, 1, 0, TCSAFLUSH};

// `now` with the mode's settings.
termios with_mode(termios now, const terminal_mode& mode) noexcept;

// `now` with what the mode gave put back as it was in `original`, where it
// still is as the mode gave it (`given`).
termios put_back(termios now, const termios& given, const termios& original, const terminal_mode& mode) noexcept;

// Whether `a` and `b` agree in all that the mode sets.
bool agree(const termios& a, const termios& b, const terminal_mode& mode) noexcept;

}  // namespace timbang::posix
