#include "hosts/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace bq {

namespace {

// Xlib's handler takes no context, so the one it replaced has to live here.
XErrorHandler& replacedHandler() {
  static XErrorHandler handler = nullptr;
  return handler;
}

int onXError(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  XErrorHandler replaced = replacedHandler();
  return replaced ? replaced(display, error) : 0;
}

}  // namespace

void tolerateEventsToClosedWindows() {
  XErrorHandler replaced = XSetErrorHandler(onXError);
  if (replaced != onXError) replacedHandler() = replaced;
}

}  // namespace bq
