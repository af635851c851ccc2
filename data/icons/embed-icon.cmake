# Writes the window's icon, SIZE x SIZE pixels of 8-bit RGBA in the file RGBA, as the C++
# source OUT of windowIconPixels() (src/hosts/sdl/window_icon.h).
file(READ ${RGBA} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR expected "${SIZE} * ${SIZE} * 4 * 2")
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${RGBA}: ${length} hex digits, not the ${expected} of ${SIZE}x${SIZE} RGBA")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
       "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPLACE "\n" "\n    " bytes "${bytes}")
file(WRITE ${OUT} "// Made by data/icons/embed-icon.cmake from the game's ${SIZE}-pixel icon.
#include <array>

#include \"hosts/sdl/window_icon.h\"

namespace bq {

static_assert(kWindowIconSize == ${SIZE});

std::span<const std::uint8_t> windowIconPixels() {
  static constexpr std::array<std::uint8_t, ${SIZE} * ${SIZE} * 4> kPixels = {
    ${bytes}};
  return kPixels;
}

}  // namespace bq
")
