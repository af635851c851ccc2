#pragma once
// SDL wakes its waiting event loop by sending an event to the window over a second X
// connection. When the window closes, that event can reach the X server after the window is
// gone, and Xlib's default handler then ends the program (status 1) over an event nobody needs.

namespace bq {

// Call before SDL starts its video: SDL keeps the handler it finds, passes every error on to it
// and puts it back when it stops, which is when such a late error is read.
void tolerateEventsToClosedWindows();

}  // namespace bq
