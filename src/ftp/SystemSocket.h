#pragma once
// What the system's own sockets need where the program drives them itself:
// a wait that survives signals, and the system's words for an error number.

#include <QString>

namespace SystemSocket {

// Waits at most `milliseconds` for `events` (POLLIN, POLLOUT) on `descriptor`;
// true when it is ready, or broken, so that the next call tells which.
bool Poll(int descriptor, short events, int milliseconds);

// The system's text for an error number ("Connection refused").
QString Reason(int error);

}  // namespace SystemSocket
