// What the streams and the terminal share on POSIX systems: writing all of a
// text to a descriptor, and telling and ending on a terminal that has gone.
#pragma once

#include <span>

namespace timbang::posix {

class terminal_guard;

// Writes all of `bytes` to `fd`, waiting while it cannot take them (a full
// pipe, a non-blocking descriptor, a terminal held by Ctrl-S). Returns 0, or
// the error number of the write that failed.
int write_all_to(int fd, std::span<const char> bytes) noexcept;

// Whether the terminal on `fd` has gone away: closed, its line hung up. Its
// reads then give nothing, or EIO, and only poll tells that from an end of
// the input typed as Ctrl-D, or from a run in the background.
bool hung_up(int fd) noexcept;

// Ends the run as the hangup of its terminal does, by SIGHUP. The kernel
// sends the hangup to the session's leader, and the shell passes it on,
// after the run may already have found its terminal gone: taken as the
// hangup itself, a lost terminal ends the run the same way whichever comes
// first. Returns only when SIGHUP is ignored (nohup) or was blocked when the
// run began. `guard`, the guard in force if any, blocks SIGHUP: it is let
// through there, so that the guard puts the terminal's settings back first.
void end_as_hangup(terminal_guard* guard) noexcept;

}  // namespace timbang::posix
