// The terminal's modes on POSIX systems, over settings held in memory: what
// a mode gives, and what it puts back when another program changed some of
// the settings meanwhile.
#include "terminal_mode.hpp"

#include <gtest/gtest.h>

#include <termios.h>

namespace timbang::posix {
namespace {

// A terminal as an interactive shell leaves it.
termios cooked() {
    termios t{};
    t.c_iflag = ICRNL | IXON;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// What `stty raw -echo` leaves.
termios raw() {
    termios t = cooked();
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = IEXTEN | ECHOE | ECHOK;
    t.c_cc[VMIN] = 5;
    t.c_cc[VTIME] = 3;
    return t;
}

// What cfmakeraw() (and Python's tty.setraw) leaves: IEXTEN off as well.
termios made_raw() {
    termios t = raw();
    t.c_lflag = ECHOE | ECHOK;
    return t;
}

TEST(TerminalMode, TheEntryEditsAndEchoesTheLineAndTouchesNothingElse) {
    const termios given = with_mode(raw(), entry_mode);
    EXPECT_EQ(given.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), tcflag_t{ICANON | ECHO | ECHOE | ISIG | IEXTEN});
    EXPECT_EQ(given.c_iflag & (ICRNL | IGNCR | INLCR), tcflag_t{ICRNL});
    // Output, MIN and TIME as they were.
    EXPECT_EQ(given.c_oflag, raw().c_oflag);
    EXPECT_EQ(given.c_cc[VMIN], 5);
    EXPECT_EQ(given.c_cc[VTIME], 3);
    // A terminal in that state already needs nothing.
    EXPECT_TRUE(agree(with_mode(cooked(), entry_mode), cooked(), entry_mode));
    EXPECT_FALSE(agree(given, raw(), entry_mode));

    // Left as cfmakeraw() leaves it: the word erase and the literal next key
    // work in the entry, and are off again afterwards.
    const termios from_made_raw = with_mode(made_raw(), entry_mode);
    EXPECT_NE(from_made_raw.c_lflag & IEXTEN, tcflag_t{0});
    EXPECT_EQ(put_back(from_made_raw, from_made_raw, made_raw(), entry_mode).c_lflag, made_raw().c_lflag);
}

TEST(TerminalMode, PutsBackOnlyWhatStillHasTheValueItGave) {
    const termios original = cooked();
    const termios given = with_mode(original, key_mode);
    EXPECT_EQ(given.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t{0});

    // Nothing changed meanwhile: the terminal as it was.
    const termios back = put_back(given, given, original, key_mode);
    EXPECT_TRUE(agree(back, original, key_mode));
    EXPECT_EQ(back.c_iflag, original.c_iflag);
    EXPECT_EQ(back.c_lflag, original.c_lflag);

    // Another program turned on flags that the mode turns off (istrip,
    // inlcr), one it leaves alone (echonl), and set TIME: all of them stay,
    // and the rest is put back.
    termios changed = given;
    changed.c_iflag |= ISTRIP | INLCR;
    changed.c_lflag |= ECHONL;
    changed.c_cc[VTIME] = 7;
    const termios kept = put_back(changed, given, original, key_mode);
    EXPECT_EQ(kept.c_iflag, original.c_iflag | ISTRIP | INLCR);
    EXPECT_EQ(kept.c_lflag, original.c_lflag | ECHONL);
    EXPECT_EQ(kept.c_cc[VTIME], 7);
    EXPECT_EQ(kept.c_cc[VMIN], original.c_cc[VMIN]);
}

}  // namespace
}  // namespace timbang::posix
