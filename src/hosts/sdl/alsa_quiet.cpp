#include "hosts/sdl/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace bq {

namespace {

void dropMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                 const char* /*format*/, ...) {}

}  // namespace

void quietAlsa() {
  snd_lib_error_set_handler(dropMessage);
}

}  // namespace bq
