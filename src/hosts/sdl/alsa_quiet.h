#pragma once
// ALSA prints every failure to reach a sound device on stderr itself: without a sound card that
// is eight lines at the first beep. The window has no sound messages of its own (a beep without
// a device is silent), so ALSA's are dropped.

namespace bq {

// Call before SDL first opens its audio; ALSA keeps the handler for the rest of the process, in
// the library SDL loads as well.
void quietAlsa();

}  // namespace bq
